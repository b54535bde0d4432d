#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/crypto.h"

namespace Web {

/// What is on disk of one download. It holds nothing of the main thread's, so any thread may make one.
///
/// While a file is being fetched, a size marker beside it names the size that it is heading for. Only a
/// partial file with the right marker is resumed, and a marker is made only for a transfer: looking at a
/// file writes nothing.
struct DownFile {
    /// Examines the file. When the disk refuses, that is logged and the whole file counts as missing.
    DownFile(std::string savePath, int size, std::string_view checkMd5orSha256, bool renewal);

    /// Finds the file complete, or resumable, or to be fetched afresh, and clears away what no transfer can use.
    /// With `createFs` it makes way for a transfer: the folder, and the marker when resuming is allowed.
    /// Throws when the disk refuses.
    void Init(bool createFs);
    void ClearConfig() const;

    /// The size marker.
    std::string configPath() const { return savePath + "__"; }
    HashKind hashKind() const { return checkMd5.size() == 64 ? HashKind::Sha256 : HashKind::Md5; }
    bool isArchive() const { return savePath.ends_with(".zip"); }
    std::string folder() const;
    /// None when there is no file.
    std::optional<int64_t> LengthOnDisk() const;
    int missingSize() const { return size - haveDownSize; }

    std::string savePath;
    /// Lower case. Empty for no check; such a file is never found complete.
    std::string checkMd5;
    bool renewal;
    /// Complete and verified.
    bool Ok = false;
    int size;
    int downStartIndex = 0;
    int haveDownSize = 0;

private:
    bool IsComplete() const;
    void PrepareResume(bool createFs);
};

}  // namespace Web
