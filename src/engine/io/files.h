#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Whole-file operations. Each throws an error that names the path and the reason. Any thread may call them.
namespace Files {

/// True for a regular file.
bool Exists(const std::string& path);
/// The length of a regular file; none for anything else, and for nothing.
std::optional<int64_t> SizeOf(const std::string& path);
std::string Read(const std::string& path);
/// Hands the file's bytes to `piece` in order, a block at a time, so that a large file is never held whole.
void ReadInPieces(const std::string& path, const std::function<void(std::string_view)>& piece);
/// None when there is no such file.
std::optional<std::string> ReadIfExists(const std::string& path);
/// The length of the regular file `name` below `folder`, reached through no link: none when it, or a folder on its way
/// below `folder`, is a link or anything else, and for nothing.
std::optional<int64_t> SizeBelow(const std::string& folder, std::string_view name);
/// The bytes that an ordinary process may still write on the disk that holds the path.
int64_t FreeSpace(const std::string& path);
/// Every file below a folder, by its path from there, sorted.
std::vector<std::string> List(const std::string& folder);

// These make the file's folder when it is missing.
void Write(const std::string& path, std::string_view content);
void Append(const std::string& path, std::string_view content);
/// Whenever the process or the machine stops, the file holds all of the old content or all of the new. Whatever
/// stands at the draft's place (`DraftOf`) goes first.
void Replace(const std::string& path, std::string_view content);
/// Where `Replace` writes the new content before it takes the file's place.
std::string DraftOf(const std::string& path);

/// Brings the file, and its folder's entry for it, to stable storage.
void Sync(const std::string& path);
/// Puts the folder's own entries on the disk, so that a file just made or renamed in it survives a power cut.
void SyncFolder(const std::string& path);

/// A file that is not there is no error.
void Delete(const std::string& path);

}  // namespace Files
