#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "engine/io/crypto.h"

/// A file that is written at its end, and hashed on the way. Errors name the path and the reason.
class HashedFile {
public:
    /// Makes the file when it is missing, and cuts it to its first `kept` bytes, which it must have.
    /// Hashing those may take long; it is given up, with an error, once `stop` is set.
    HashedFile(std::string path, int64_t kept, std::optional<HashKind> hash, const std::atomic<bool>& stop);
    HashedFile(const HashedFile&) = delete;
    ~HashedFile();

    void Append(ByteView bytes);
    /// Closes the file and gives its hash, or the empty text when none was asked for.
    std::string Finish();

    /// The hash of a file that is only read.
    static std::string HashOfFile(const std::string& path, HashKind kind, const std::atomic<bool>& stop);

private:
    std::string path_;
    std::optional<Hasher> hasher_;
    int descriptor_ = -1;
};
