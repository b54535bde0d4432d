#pragma once

#include "engine/base/callback.h"
#include "engine/io/zip.h"
#include "resources/update/md5_list.h"
#include "resources/web/down_item.h"

// The install on the device, and how one edition takes the place of another.
//
// The install is the update folder's md5 list and the copies of its edition: a line that is the packaged list's
// is served from the package, every other from the update folder. The next edition gathers in the staging folder,
// which mirrors the update folder, with the partial files and their size markers beside its bundles. Once every
// bundle is there and on the disk, the new list is written to the staging folder as the record of a switch, and the
// switch moves the staged bundles in, deletes the copies that the new edition does not name, and replaces the list.
// A start that finds the record finishes the switch, which does the same however often it is begun.
namespace Res::Manager {

/// The writable folder's "staging/".
std::string StagingPath();

/// What the downloads of the bundles of `list` into the staging folder share: the bundles are fetched from
/// `urlStart` followed by their names.
std::shared_ptr<const Web::DownTexts> StagedTexts(std::string urlStart, Md5List::Text list);
/// A download of a bundle of the list of `texts` into the staging folder, after whatever stood in its way there has
/// been removed.
Ref<Web::DownItem> StagedItem(const std::shared_ptr<const Web::DownTexts>& texts, const Md5List::Entry& entry);
/// Deletes from the staging folder every file but those of these items, made by `StagedItem`, so that an edition
/// that was given up leaves nothing behind.
void KeepStaged(const Web::DownList& staged);
/// Makes the edition of `list` the install. Each bundle that it names outside the package must be staged, complete
/// and on the disk, unless the update folder already holds it; a bundle whose line has changed and that is in
/// neither place at its line's bytes is missing afterwards, never another edition's. Throws when the disk refuses;
/// once the record has been written, the switch is finished at the next start.
void SwitchTo(const Md5List::Text& list);
/// Writes the record of a switch to the edition of `list`, whose bundles are staged and on the disk, with the MD5 of
/// the list beside it: from the moment this returns, the next start finishes that switch, whatever stops the process
/// or the machine.
void RecordSwitch(const Md5List::Text& list);
/// Finishes the switch that a kill or a power cut interrupted, if there is one, or gives it up when its record is
/// not the list of the MD5 beside it. Either way no copy that the install serves from the update folder is left at
/// other bytes than its line's. It must run before anything reads the install. Throws when the disk refuses.
void FinishSwitch();

/// Removes whatever stands in the way of the file `name` below `folder`, `folder` itself included: what is no
/// folder where a folder goes, and what is no file where the file goes. Links are removed, never followed.
void MakeWay(const std::string& folder, std::string_view name);
/// Replaces the file `name` below `folder`, the update or the staging folder, in one step, after clearing what
/// stands in its way or in its draft's. Once it returns, the file is on the disk, and so is the entry of every
/// folder on the way to it, up to the writable folder.
void ReplaceInstallFile(const std::string& folder, std::string_view name, std::string_view content);
/// For a bundle found damaged at `path`: none, unless it lies in the update folder, where it is deleted, so that the
/// next update fetches it again.
Action DeleteWhenDamaged(const std::string& path);

/// Whether the bundle of that name is an archive. One that the edition serves from the update folder is unpacked
/// beside itself, and its entries belong to the edition: they are staged, switched, served and removed with it. The
/// archive itself is the record of its entries.
inline bool IsArchive(std::string_view name) { return name.ends_with(".zip"); }
/// The files that the archive `archive` below `folder` unpacks into, by their names in that folder. Throws when it
/// cannot be read, or has an entry whose name leads out of the folder or names a folder.
std::vector<Zip::Entry> ArchiveEntries(const std::string& folder, std::string_view archive);

}  // namespace Res::Manager
