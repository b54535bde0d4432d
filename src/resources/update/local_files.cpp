#include "resources/update/local_files.h"

#include <chrono>
#include <filesystem>

#include "core/util/file_util.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "resources/manager.h"
#include "resources/update/install.h"
#include "resources/web/requests.h"
#include "script/lua_manager.h"

namespace Res::Manager {

void ClearAllAbBundle() {
    try {
        Util::DeleteDirectory(AssetBundleSavePath());
        Log::Info("清空所有资源{}", AssetBundleSavePath());
    } catch (const std::exception& error) {
        Log::Info("清空出错");
        Log::Info(error.what());
    }
}

std::string LocalMd5ListPath() { return ABPath() + "md5/md5"; }

void ReplaceLocalMd5List(std::string_view text) { ReplaceInstallFile(ABPath(), "md5/md5", text); }

std::vector<Md5List::Entry> LocalMd5List() {
    MakeWay(ABPath(), "md5/md5");
    const std::optional<std::string> list = Files::ReadIfExists(LocalMd5ListPath());
    return list && !list->empty() ? Md5List::Parse(*list) : std::vector<Md5List::Entry>();
}

bool HoldsListedCopy(const Md5List::Entry& entry) {
    const std::string folder = ABPath();
    if (Files::SizeBelow(folder, entry.name) != entry.size) return false;
    if (!IsArchive(entry.name)) return true;
    // With every entry that it unpacks into, so that a missing one is fetched again with it.
    try {
        const std::vector<Zip::Entry> entries = ArchiveEntries(folder, entry.name);
        return std::ranges::all_of(entries, [&](const Zip::Entry& unpacked) {
            return Files::SizeBelow(folder, unpacked.path) == unpacked.size;
        });
    } catch (const std::exception& error) {
        Log::Info("{}", error.what());
        return false;
    }
}

Md5List::LinesByName PackagedMd5Lines() {
    std::optional<std::string> list;
    Guarded([&] { list = Files::ReadIfExists(WwwStreamingAssetsPath(true) + "md5/md5"); });
    return Md5List::Index(list.value_or(""));
}

std::optional<std::string> SavedMd5ListPath() {
    return AssetBundleSavePath().empty() ? std::nullopt : std::optional(md5path() + "md5");
}

Routine CopyMD5() {
    constexpr int kTimeout = 300'000;
    const std::string target = LocalMd5ListPath();
    MakeWay(ABPath(), "md5/md5");
    if (Files::Exists(target) && std::filesystem::file_size(target) > 0) co_return;

    const std::string source = WwwStreamingAssetsPath(true) + "md5/md5";
    Log::Info("复制MD5文件的路径： {}", source);
    const Ref<HttpRequest> request = co_await Util::Down(FileUrl(source), kTimeout, false);
    if (!Util::DownOk(request)) Log::Error(Web::ErrorText(*request));
    const std::string_view list = Util::DownOk(request) ? request->text() : "";
    Log::Info("复制MD5文件的大小： {}", list.size());
    ReplaceLocalMd5List(list);
}

}  // namespace Res::Manager

namespace {

/// Loading an asset that is not there would log an error. Only the manifest can tell: the bundle of a patch that an
/// update has withdrawn is still on the device.
bool HasText(const std::string& name) {
    using namespace Res;
    if (!Manager::abdown()) return Bundle::BuiltIn().Find(KindOf<TextAsset>(), "text/" + name).has_value();
    const std::string bundle = BundleNameFor(Manager::GetBundleName(name), BundleNameVariant::text);
    const Ref<BundleManifest> manifest = Manager::Manifest();
    return manifest && manifest->dependencies.contains(bundle);
}

}  // namespace

void Util::LoadCodePatches() {
    using namespace std::chrono;
    for (const std::string name : {"patches/main", "patches/firstpass"}) {
        const Ref<TextAsset> patch = HasText(name) ? Res::Manager::Load<TextAsset>(name) : nullptr;
        if (!patch) continue;
        Log::Info("loading the code patch {}", name);
        const steady_clock::time_point start = steady_clock::now();
        Lua::LuaManager::instance()->lua().Run(patch->text, name);
        Log::Info("{} took {} ms", name, duration_cast<milliseconds>(steady_clock::now() - start).count());
    }
}
