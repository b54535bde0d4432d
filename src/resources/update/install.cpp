#include "resources/update/install.h"

#include <filesystem>
#include <unordered_set>

#include "core/util/file_util.h"
#include "engine/base/log.h"
#include "engine/base/logging_failure.h"
#include "engine/base/text.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "resources/manager.h"
#include "resources/update/local_files.h"

namespace fs = std::filesystem;

namespace Res::Manager {

namespace {

constexpr std::string_view kList = "md5/md5";
constexpr std::string_view kListFolder = "md5";

std::string RecordPath() { return StagingPath() + std::string(kList); }
/// Beside the record in the staging folder: the MD5 of its bytes, which is the version file's "assetMd5" for that
/// list. A record cut short or spoilt on the disk may still read as a list, and this tells it from the one written.
constexpr std::string_view kRecordCheck = "md5/assetMd5";

fs::file_type TypeOf(const fs::path& path) {
    std::error_code unknown;
    return fs::symlink_status(path, unknown).type();
}

bool IsFolder(const std::string& path) { return TypeOf(path) == fs::file_type::directory; }

/// Puts the entries of every folder below `root`, and of `root` itself, on the disk.
void SyncFolders(const std::string& root) {
    if (!IsFolder(root)) return;
    Files::SyncFolder(root);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink()) Files::SyncFolder(entry.path());
    }
}

/// The digest of the file's bytes of the kind that the check value names. Throws when the file cannot be read, so
/// that a disk that fails is never taken for bytes that are not a line's.
std::string DigestOf(const std::string& path, std::string_view checkValue) {
    Hasher hasher(checkValue.size() == 64 ? HashKind::Sha256 : HashKind::Md5);
    Files::ReadInPieces(path, [&](std::string_view piece) { hasher.Add(AsBytes(piece)); });
    return hasher.Finish();
}

/// Deletes the update folder's copy of the bundle unless it is as its line lists it, at its size and check value. A
/// copy of another edition can have the same size, so the bytes are hashed.
void DeleteUnlessAsListed(const Md5List::Entry& entry) {
    const std::string path = ABPath() + std::string(entry.name);
    const std::optional<int64_t> size = Files::SizeOf(path);
    if (!size) return;
    const bool sound = *size == entry.size &&
                       (entry.checkValue.empty() || DigestOf(path, entry.checkValue) == ToLower(entry.checkValue));
    if (sound) return;
    Log::Info("deleting {}, which is not the bundle that its line names", path);
    Files::Delete(path);
}

/// Deletes each entry beside the update folder's copy of `archive` that holds other bytes than the archive's, unless
/// this run moved it in from the staging folder, where it was unpacked from the staged archive. An entry of another
/// edition can have the same size, so the bytes are compared. `moved` is in order.
void DeleteEntriesUnlessArchived(std::string_view archive, const std::vector<std::string_view>& moved) {
    const std::string update = ABPath();
    if (!Files::SizeBelow(update, archive)) return;
    const std::string beside(archive.substr(0, archive.rfind('/') + 1));
    for (const std::string& name : Zip::Differing(update + std::string(archive), update + beside)) {
        const std::string entry = beside + name;
        if (std::ranges::binary_search(moved, entry)) continue;
        Log::Info("deleting {}{}, which is not the entry that its archive holds", update, entry);
        Files::Delete(update + entry);
    }
}

/// Deletes every file of the update folder that `kept`, in order, does not name.
void DeleteAllBut(const std::vector<std::string_view>& kept) {
    const std::string update = ABPath();
    if (!IsFolder(update)) return;
    for (const std::string& name : Files::List(update)) {
        if (!std::ranges::binary_search(kept, name)) Files::Delete(update + name);
    }
}

/// The staged copies of `moved` were verified when they were fetched, or unpacked from an archive that was. Any other
/// copy of a bundle whose line in `list` is not the installed list's, or of an entry of such an archive, is the new
/// one only where its bytes say so: it may have been moved in by an earlier run of this switch, or be the old
/// edition's, left by a staging folder that has lost a file. It has to be looked at before the new list takes the
/// installed one's place, and so at every run of one switch until then. Both name lists are in order.
void DeleteUnproven(const Md5List::Text& list, const std::vector<std::string_view>& kept,
                    const std::vector<std::string_view>& moved) {
    const Md5List::LinesByName installed = Md5List::Index(Files::ReadIfExists(LocalMd5ListPath()).value_or(""));
    for (const Md5List::Entry& entry : Md5List::Parse(list)) {
        if (!std::ranges::binary_search(kept, entry.name) || !Md5List::Changed(installed, entry)) continue;
        if (!std::ranges::binary_search(moved, entry.name)) DeleteUnlessAsListed(entry);
        if (IsArchive(entry.name)) DeleteEntriesUnlessArchived(entry.name, moved);
    }
}

/// Names in order, for a search. A long list's are views into its text rather than a string each.
using Names = std::vector<std::string_view>;

Names Sorted(Names names) {
    std::ranges::sort(names);
    const auto [end, last] = std::ranges::unique(names);
    names.erase(end, last);
    return names;
}

bool Holds(const Names& sorted, std::string_view name) { return std::ranges::binary_search(sorted, name); }

/// The copies that the edition of `entries` serves from the update folder, the entries of its archives among them,
/// and the list itself. The names are views into `entries` and `unpacked`.
Names NamesKept(const std::vector<Md5List::Entry>& entries, const std::vector<std::string>& unpacked) {
    const Md5List::LinesByName packaged = PackagedMd5Lines();
    Names kept{kList};
    for (const Md5List::Entry& entry : entries) {
        if (packaged.Find(entry.name) != entry.line) kept.push_back(entry.name);
    }
    kept.insert(kept.end(), unpacked.begin(), unpacked.end());
    return Sorted(std::move(kept));
}

/// The archives that the edition of `entries` serves from the update folder.
Names ArchivesServed(const std::vector<Md5List::Entry>& entries) {
    std::vector<const Md5List::Entry*> archives;
    for (const Md5List::Entry& entry : entries) {
        if (IsArchive(entry.name)) archives.push_back(&entry);
    }
    if (archives.empty()) return {};
    const Md5List::LinesByName packaged = PackagedMd5Lines();
    Names served;
    for (const Md5List::Entry* archive : archives) {
        if (packaged.Find(archive->name) != archive->line) served.push_back(archive->name);
    }
    return served;
}

/// The entries of `archives`, read from their staged copies where there are any, since those are the edition's.
/// Throws for one that cannot be read, unless it is `forgiven`: then it keeps none, and since it is not held, the
/// next update fetches it again.
std::vector<std::string> EntriesOf(const Names& archives, bool forgiven) {
    const std::string staging = StagingPath();
    std::vector<std::string> names;
    for (const std::string_view archive : archives) {
        const std::string folder = Files::Exists(staging + std::string(archive)) ? staging : ABPath();
        try {
            for (Zip::Entry& entry : ArchiveEntries(folder, archive)) names.push_back(std::move(entry.path));
        } catch (const std::exception& error) {
            if (!forgiven) throw;
            Log::Error("{}", error.what());
        }
    }
    return names;
}

/// An entry may take the place of no bundle of the edition, of no other entry and of nothing in the list's folder, and
/// no file of the edition may stand where one of them needs a folder.
void RequireRoomFor(const std::vector<Md5List::Entry>& listed, const std::vector<std::string>& entries) {
    if (entries.empty()) return;
    std::unordered_set<std::string_view> files;
    files.reserve(listed.size() + entries.size());
    for (const Md5List::Entry& entry : listed) files.insert(entry.name);
    for (const std::string_view name : entries) {
        if (!files.insert(name).second || name.substr(0, name.find('/')) == kListFolder) {
            throw Error("the archive entry {} stands where another file of the edition goes", name);
        }
    }
    for (const std::string_view name : files) {
        for (size_t slash = name.find('/'); slash != name.npos; slash = name.find('/', slash + 1)) {
            if (files.contains(name.substr(0, slash))) {
                throw Error("{} stands where the edition needs a folder for {}", name.substr(0, slash), name);
            }
        }
    }
}

/// Unpacks each staged archive of the edition of `list` beside itself, where its entries wait with it for the switch,
/// once it is known that they take the place of no other file of the edition. Throws when one would. The entries
/// reach the disk with the rest of the staging folder, before the record.
void StageEntries(const Md5List::Text& list) {
    const std::vector<Md5List::Entry> entries = Md5List::Parse(list);
    const Names archives = ArchivesServed(entries);
    RequireRoomFor(entries, EntriesOf(archives, false));
    const std::string staging = StagingPath();
    for (const std::string_view archive : archives) {
        const std::string copy = staging + std::string(archive);
        if (!Files::Exists(copy)) continue;
        for (const Zip::Entry& entry : ArchiveEntries(staging, archive)) MakeWay(staging, entry.path);
        Zip::Extract(AsBytes(Files::Read(copy)), fs::path(copy).parent_path(), "");
    }
}

/// The switch after its record: each step can be done again, so a second run after a kill or a power cut ends in the
/// same install as one that was never cut short.
void Finish(const Md5List::Text& list) {
    const std::string update = ABPath();
    const std::string staging = StagingPath();
    MakeWay(update, kList);
    const std::vector<Md5List::Entry> entries = Md5List::Parse(list);
    // The record has vouched for the archives; one damaged since cannot stop the switch.
    const std::vector<std::string> unpacked = EntriesOf(ArchivesServed(entries), true);
    const Names kept = NamesKept(entries, unpacked);

    // In order, since `kept` is.
    Names moved;
    for (const std::string_view name : kept) {
        const std::string staged = staging + std::string(name);
        if (name == kList || !Files::Exists(staged)) continue;
        MakeWay(update, name);
        const fs::path target = update + std::string(name);
        fs::create_directories(target.parent_path());
        fs::rename(staged, target);
        moved.push_back(name);
    }
    DeleteAllBut(kept);
    DeleteUnproven(list, kept, moved);
    // The moves and deletions reach the disk before the list that needs them.
    SyncFolders(update);
    SyncFolders(staging);
    Files::SyncFolder(App::WritablePath());
    ReplaceInstallFile(update, kList, *list);

    // Only once the record is gone from the disk may the next edition gather.
    fs::remove_all(staging);
    Files::SyncFolder(App::WritablePath());
    Log::Info("the new edition is in place");
}

/// Gives up a switch whose record cannot be trusted. Some bundles of the other edition may have been moved in
/// already, and which ones cannot be told, so each copy that the installed list serves from the update folder is
/// checked, with the entries of its archives; the worst is a copy that is missing until the next start that checks
/// fetches it. What the list does not name is not served, and the next switch deletes it.
void GiveUp() {
    // A disk that fails to give the list stops this, and the next start tries again. A list that cannot be trusted
    // serves nothing from the update folder.
    const std::string text = Files::ReadIfExists(LocalMd5ListPath()).value_or("");
    std::vector<Md5List::Entry> installed;
    if (!text.empty())
        LoggingFailure("the installed md5 list cannot be read: ", [&] { installed = Md5List::Parse(text); });
    const Md5List::LinesByName packaged = PackagedMd5Lines();
    for (const Md5List::Entry& entry : installed) {
        if (packaged.Find(entry.name) == entry.line) continue;
        DeleteUnlessAsListed(entry);
        if (IsArchive(entry.name)) DeleteEntriesUnlessArchived(entry.name, {});
    }
    if (IsFolder(ABPath())) SyncFolders(ABPath());
    fs::remove_all(StagingPath());
    Files::SyncFolder(App::WritablePath());
}

/// Throws unless the record is the list that the MD5 beside it names.
void RequireItsOwnCheck(const std::string& record) {
    const std::optional<std::string> check = Files::ReadIfExists(StagingPath() + std::string(kRecordCheck));
    if (!check) throw Error("its MD5 is missing");
    if (*check != Util::md5(record)) throw Error("it is not the list of the MD5 beside it");
}

}  // namespace

std::string StagingPath() { return App::WritablePath() + "/staging/"; }

std::shared_ptr<const Web::DownTexts> StagedTexts(std::string urlStart, Md5List::Text list) {
    return std::make_shared<const Web::DownTexts>(Web::DownTexts{
        .urlStart = std::move(urlStart), .pathStart = StagingPath(), .text = std::move(list), .unpacks = false});
}

Ref<Web::DownItem> StagedItem(const std::shared_ptr<const Web::DownTexts>& texts, const Md5List::Entry& entry) {
    MakeWay(StagingPath(), entry.name);
    MakeWay(StagingPath(), std::string(entry.name) + "__");
    return MakeRef<Web::DownItem>(texts, entry.name, entry.size, entry.checkValue);
}

void KeepStaged(const Web::DownList& staged) {
    const std::string folder = StagingPath();
    if (TypeOf(folder) == fs::file_type::not_found) return;
    if (staged.empty() || !IsFolder(folder)) {
        fs::remove_all(folder);
        return;
    }
    // Each item's name in the folder, and with it its size marker's.
    Names kept;
    kept.reserve(staged.size());
    for (const Ref<Web::DownItem>& item : staged) kept.push_back(item->name());
    kept = Sorted(std::move(kept));
    for (const std::string& name : Files::List(folder)) {
        const bool marker = name.ends_with("__") && Holds(kept, std::string_view(name).substr(0, name.size() - 2));
        if (!marker && !Holds(kept, name)) Files::Delete(folder + name);
    }
}

void SwitchTo(const Md5List::Text& list) {
    StageEntries(list);
    // The staged bundles are on the disk already; so must be the deletion of whatever else lay there, which the record
    // would otherwise vouch for once it came back.
    SyncFolders(StagingPath());
    RecordSwitch(list);
    Finish(list);
}

void RecordSwitch(const Md5List::Text& list) {
    // The check first, so that the record is never on the disk without it.
    ReplaceInstallFile(StagingPath(), kRecordCheck, Util::md5(*list));
    ReplaceInstallFile(StagingPath(), kList, *list);
}

void FinishSwitch() {
    std::optional<std::string> read = Files::ReadIfExists(RecordPath());
    if (!read) return;
    const Md5List::Text record = std::make_shared<const std::string>(std::move(*read));
    Log::Info("finishing the switch to the edition of {}", RecordPath());
    try {
        RequireItsOwnCheck(*record);
        Md5List::Parse(record);
    } catch (const Error& error) {
        // Written whole and synced before anything was moved, it can only have been spoilt since.
        Log::Error("the record of the switch cannot be read: {}", error.what());
        return GiveUp();
    }
    Finish(record);
}

std::vector<Zip::Entry> ArchiveEntries(const std::string& folder, std::string_view archive) {
    const std::string_view beside = archive.substr(0, archive.rfind('/') + 1);
    std::vector<Zip::Entry> entries = Zip::Entries(folder + std::string(archive));
    for (Zip::Entry& entry : entries) {
        entry.path = std::string(beside) + entry.path;
        try {
            Md5List::RequireSafeName(entry.path);
        } catch (const Error& error) {
            throw Error("the archive {}: {}", archive, error.what());
        }
    }
    return entries;
}

void MakeWay(const std::string& folder, std::string_view name) {
    const auto clear = [](const fs::path& path, fs::file_type wanted) {
        const fs::file_type type = TypeOf(path);
        if (type == fs::file_type::not_found || type == wanted) return;
        Log::Info("removing {}, which is in the way of the install", path.string());
        fs::remove_all(path);
    };
    fs::path at = std::string_view(folder).substr(0, folder.find_last_not_of('/') + 1);
    clear(at, fs::file_type::directory);
    const std::vector<std::string_view> steps = Split(name, '/');
    for (size_t i = 0; i + 1 < steps.size(); ++i) clear(at /= steps[i], fs::file_type::directory);
    clear(at / steps.back(), fs::file_type::regular);
}

void ReplaceInstallFile(const std::string& folder, std::string_view name, std::string_view content) {
    const std::string path = folder + std::string(name);
    MakeWay(folder, name);
    Files::Replace(path, content);
    // A power cut keeps of each folder only what its own sync put on the disk. The file's own folder has been synced.
    const std::string& writable = App::WritablePath();
    const std::string_view root = std::string_view(writable).substr(0, writable.find_last_not_of('/') + 1);
    for (fs::path at = fs::path(path).parent_path().parent_path(); at.native().size() > root.size();
         at = at.parent_path()) {
        Files::SyncFolder(at);
    }
    Files::SyncFolder(std::string(root));
}

Action DeleteWhenDamaged(const std::string& path) {
    if (!path.starts_with(ABPath())) return nullptr;
    return [path] {
        Log::Info("deleting the damaged bundle {}, so that the next update fetches it again", path);
        Guarded([&] { Files::Delete(path); });
    };
}

}  // namespace Res::Manager
