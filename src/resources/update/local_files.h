#pragma once

#include "engine/scene/routine.h"
#include "resources/update/md5_list.h"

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
/// Whenever the process or the machine stops, the list is the old one or the new one, and the new one is on the disk
/// once this returns. Whatever stands in its way in the update folder goes first.
void ReplaceLocalMd5List(std::string_view text);
/// The bundles that it names for this process, or none while it is missing or empty. Whatever stands in the list's
/// way goes first, a link at the update folder or at the list among it, so that nothing is read through one. Throws
/// for a list that cannot be trusted.
std::vector<Md5List::Entry> LocalMd5List();
/// Whether the update folder holds a copy of a listed bundle at the size that the list gives, and for an archive each
/// of its entries at its size too. A copy through a link is none. It looks at the file system only.
bool HoldsListedCopy(const Md5List::Entry& entry);
/// The packaged md5 list's lines. A bundle whose line is among them is served from the package.
Md5List::LinesByName PackagedMd5Lines();
/// The save folder's; none while there is no save folder.
std::optional<std::string> SavedMd5ListPath();
/// Seeds the update folder's md5 list from the packaged one, when it is missing or empty, after clearing what stands
/// in its way.
Routine CopyMD5();

}  // namespace Res::Manager

namespace Util {

/// Runs the text assets "patches/main" and "patches/firstpass", where they exist, as Lua. A patch may replace
/// bound functions and methods by assigning to them. Its error reaches the caller.
void LoadCodePatches();

}  // namespace Util
