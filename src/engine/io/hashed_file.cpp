/*
 * Writes a file from a given length onwards while keeping a running hash of its whole content.
 * When resuming, the constructor first hashes the kept part, so that `Append` need only add new
 * bytes. `Finish` closes the file and ends the hash, so it comes last and once.
 */
#include "engine/io/hashed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/base/error.h"

namespace {

[[noreturn]] void Fail(const std::string& path) {
    throw Error("cannot store {}: {}", path, std::generic_category().message(errno));
}

void Feed(Hasher& hasher, const std::string& path, const std::atomic<bool>& stop) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) Fail(path);
    const ScopeExit closer([&] { close(file); });
    std::vector<uint8_t> block(1 << 18);
    while (const ssize_t count = read(file, block.data(), block.size())) {
        // Checked once per block, so a stop takes effect after at most 256 KiB more.
        if (stop) throw Error("gave up hashing {}", path);
        if (count < 0 && errno != EINTR) Fail(path);
        if (count > 0) hasher.Add(ByteView(block).first(count));
    }
}

}  // namespace

HashedFile::HashedFile(std::string path, int64_t kept, std::optional<HashKind> hash, const std::atomic<bool>& stop)
    : path_(std::move(path)) {
    if (hash) hasher_.emplace(*hash);
    if (kept > 0) {
        std::error_code missing;
        // On failure `file_size` returns the largest number, which passes the comparison;
        // `missing` catches that case.
        if (std::cmp_less(std::filesystem::file_size(path_, missing), kept) || missing) {
            throw Error("cannot resume {}: it has fewer than {} bytes", path_, kept);
        }
        // Cut before hashing, so that the hash covers exactly the kept bytes: of a 150-byte file
        // with `kept` at 100, the last 50 count for nothing.
        if (truncate(path_.c_str(), kept) != 0) Fail(path_);
        if (hasher_) Feed(*hasher_, path_, stop);
    }
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (kept > 0 ? O_APPEND : O_TRUNC), 0666);
    if (descriptor_ < 0) Fail(path_);
}

HashedFile::~HashedFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

void HashedFile::Append(ByteView bytes) {
    // The bytes are hashed before they are written. If the write throws, the hash no longer
    // matches the file and must not be used.
    if (hasher_) hasher_->Add(bytes);
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) Fail(path_);
        if (count > 0) bytes = bytes.subspan(count);
    }
}

std::string HashedFile::Finish() {
    // The descriptor is given up before the result is known, so the destructor does not close it a
    // second time even when this throws.
    if (close(std::exchange(descriptor_, -1)) != 0) Fail(path_);
    return hasher_ ? hasher_->Finish() : "";
}

std::string HashedFile::HashOfFile(const std::string& path, HashKind kind, const std::atomic<bool>& stop) {
    Hasher hasher(kind);
    Feed(hasher, path, stop);
    return hasher.Finish();
}
