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

/// Writes every entry below `folder`, and calls `afterEntry` with the compressed size of each file. It stops
/// at an entry that is damaged or whose path leads out of the folder; no file is left half written.
void Extract(ByteView archive, const std::string& folder, const std::string& password,
             const std::function<void(int64_t compressedSize)>& afterEntry = nullptr);

}  // namespace Zip
