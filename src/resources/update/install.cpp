#include "resources/update/install.h"

#include <filesystem>
#include <set>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "resources/manager.h"
#include "resources/update/local_files.h"

namespace fs = std::filesystem;

namespace Res::Manager {

namespace {

constexpr std::string_view kList = "md5/md5";

std::string RecordPath() { return StagingPath() + std::string(kList); }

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

/// The copies that the edition of `list` serves from the update folder, and the list itself.
std::set<std::string> NamesKept(const std::vector<Md5List::Entry>& entries) {
    const Md5List::LinesByName packaged = PackagedMd5Lines();
    std::set<std::string> kept{std::string(kList)};
    for (const Md5List::Entry& entry : entries) {
        const auto shipped = packaged.find(entry.name);
        if (shipped == packaged.end() || shipped->second != entry.line) kept.insert(entry.name);
    }
    return kept;
}

/// The switch after its record: each step can be done again, so a second run after a kill or a power cut ends in the
/// same install as one that was never cut short.
void Finish(std::string_view list) {
    const std::string update = ABPath();
    const std::string staging = StagingPath();
    MakeWay(update, kList);
    const std::set<std::string> kept = NamesKept(Md5List::Parse(std::string(list)));

    for (const std::string& name : kept) {
        const std::string staged = staging + name;
        if (name == kList || !Files::Exists(staged)) continue;
        MakeWay(update, name);
        const fs::path target = update + name;
        fs::create_directories(target.parent_path());
        fs::rename(staged, target);
    }
    if (IsFolder(update)) {
        for (const std::string& name : Files::List(update)) {
            if (!kept.contains(name)) Files::Delete(update + name);
        }
    }
    // The moves and deletions reach the disk before the list that needs them.
    SyncFolders(update);
    SyncFolders(staging);
    Files::SyncFolder(App::WritablePath());
    Files::Replace(update + std::string(kList), list);

    // Only once the record is gone from the disk may the next edition gather.
    fs::remove_all(staging);
    Files::SyncFolder(App::WritablePath());
    Log::Info("the new edition is in place");
}

}  // namespace

std::string StagingPath() { return App::WritablePath() + "/staging/"; }

Ref<Web::DownItem> StagedItem(std::string url, const Md5List::Entry& entry) {
    MakeWay(StagingPath(), entry.name);
    MakeWay(StagingPath(), entry.name + "__");
    return MakeRef<Web::DownItem>(std::move(url), StagingPath() + entry.name, entry.size, entry.checkValue);
}

void KeepStaged(const Web::DownList& staged) {
    const std::string folder = StagingPath();
    if (TypeOf(folder) == fs::file_type::not_found) return;
    if (staged.empty() || !IsFolder(folder)) {
        fs::remove_all(folder);
        return;
    }
    std::set<std::string> kept;
    for (const Ref<Web::DownItem>& item : staged) kept.insert({item->savePath, item->configPath()});
    for (const std::string& name : Files::List(folder)) {
        if (!kept.contains(folder + name)) Files::Delete(folder + name);
    }
}

void SwitchTo(std::string_view list) {
    // The staged bundles are on the disk already; so must be the deletion of whatever else lay there, which the record
    // would otherwise vouch for once it came back.
    SyncFolders(StagingPath());
    MakeWay(StagingPath(), kList);
    Files::Replace(RecordPath(), list);
    Finish(list);
}

void FinishSwitch() {
    const std::optional<std::string> record = Files::ReadIfExists(RecordPath());
    if (!record) return;
    Log::Info("finishing the switch to the edition of {}", RecordPath());
    try {
        Md5List::Parse(*record);
    } catch (const Error& error) {
        // Written whole and synced before anything was moved, it can only have been spoilt since. The install stays.
        Log::Error("the record of the switch cannot be read: {}", error.what());
        fs::remove_all(StagingPath());
        return;
    }
    Finish(*record);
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

Action DeleteWhenDamaged(const std::string& path) {
    if (!path.starts_with(ABPath())) return nullptr;
    return [path] {
        Log::Info("deleting the damaged bundle {}, so that the next update fetches it again", path);
        Guarded([&] { Files::Delete(path); });
    };
}

}  // namespace Res::Manager
