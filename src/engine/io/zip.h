#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bytes.h"

/// Zip archives in memory. An empty password means none. Both throw when they fail; any thread may call them.
namespace Zip {

/// An archive of these paths and contents, under AES-256 when there is a password.
std::string Compose(const std::vector<std::pair<std::string, std::string>>& files, const std::string& password);

/// A file of an archive: its path inside it, with "/" between folders, and its size.
struct Entry {
    std::string path;
    int64_t size = 0;
};

/// The files of the archive at `path`, in its order, from its directory alone. Throws for an archive that cannot be
/// read, and for an entry whose path leads out of the folder that it would be unpacked into.
std::vector<Entry> Entries(const std::string& path);

/// The entries of the archive at `path`, by their paths as `Entries` gives them, whose file below `folder` is there
/// but holds other bytes than the archive's. A missing file, or one behind a link, is not looked at. Throws for an
/// archive or a file that cannot be read, so that a disk that fails is never taken for bytes that differ.
std::vector<std::string> Differing(const std::string& path, const std::string& folder);

/// Writes every entry below `folder`, and calls `afterEntry` with the compressed size of each file. It stops
/// at an entry that is damaged or whose path leads out of the folder; no file is left half written.
void Extract(ByteView archive, const std::string& folder, const std::string& password,
             const std::function<void(int64_t compressedSize)>& afterEntry = nullptr);

}  // namespace Zip
