#pragma once

#include <string>
#include <string_view>

#include "engine/base/bytes.h"

// Files, folders and hashes. The folder functions refuse an empty path, each in its own way of failing.
namespace Util {

/// With any missing parents. A failure is logged.
void CreateDirectory(const std::string& path);
/// With all that is in it. A failure is thrown.
void DeleteDirectory(const std::string& target_dir);
/// Leaves out ".meta" files, and without `includeManifest` the top level's ".manifest" files. A source that does
/// not exist is no failure; a destination inside the source is.
bool CopyDirectory(const std::string& SourcePath, const std::string& DestinationPath, bool overwriteexisting,
                   bool includeManifest);
/// Copies over the destination. With `delSource` the source is deleted once all of it has arrived.
bool MoveDirectory(const std::string& SourcePath, const std::string& DestinationPath, bool delSource);
/// Deletes the folder when it holds no file at any depth. A failure is thrown.
void DelEmptyDir(const std::string& path);

/// Empty when there is no such file.
std::string GetFileContent(const std::string& path);
/// "1KB", "12.5KB", "3.0MB".
std::string SizeToMes(int size);

// Lower-case hexadecimal. A file that cannot be read is logged and gives the empty text. Any thread may call these.
std::string md5(std::string_view source);
std::string md5buff(ByteView buffs);
std::string md5file(const std::string& file);
std::string sha256(std::string_view str);
std::string sha256File(const std::string& str);

}  // namespace Util
