#pragma once

#include "engine/scene/routine.h"

// What prepares the device's files for the asset manager.
namespace Res::Manager {

/// Unpacks the shipped packs into the save folder, unless their list is that of the last export that succeeded.
/// It raises `downLoadProgressChange` as it goes, and throws when the scripts have set no save folder.
Routine ExportStreamingAssets();
/// Makes the next export unpack again.
void PackClear();
/// Stores the hash of the last export's pack list: the empty text before any export, and after one that failed.
void PackCompressSuccess();
/// Deletes the save folder. A failure is logged.
void ClearAllAbBundle();

/// The update folder's md5 list.
std::string LocalMd5ListPath();
/// The save folder's; none while there is no save folder.
std::optional<std::string> SavedMd5ListPath();
/// Seeds the update folder's md5 list from the packaged one, when it is missing or empty.
Routine CopyMD5();

}  // namespace Res::Manager

namespace Util {

/// Runs the text assets "patches/main" and "patches/firstpass", where they exist, as Lua. A patch may replace
/// bound functions and methods by assigning to them. Its error reaches the caller.
void LoadCodePatches();

}  // namespace Util
