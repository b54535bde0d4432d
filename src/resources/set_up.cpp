#include <filesystem>

#include "core/app_const.h"
#include "core/game_main.h"
#include "engine/base/logging_failure.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "resources/allow_list.h"
#include "resources/manager.h"
#include "resources/update/install.h"
#include "resources/update/local_files.h"

namespace fs = std::filesystem;

namespace Res::Manager {

namespace {

void ApplyAllowList(std::string_view scrambled) {
    const std::string text = AllowList::Unscramble(scrambled, Time::UtcNow().ToLocal().Format("yyyy-MM-dd"));
    const BaseConfig record = BaseConfig::Parse(text);
    if (!record.abDown || record.ChannelID.empty()) return Log::Info("白名单过期");
    Log::Info("白名单初始化:{}", text);
    Service<AppConst>().isWhite = true;
    AppConst::Init(record);
}

/// The size of the update folder's copy of `name`. Whatever stands in its way goes first, a link among it, so that no
/// copy is read through one.
std::optional<int64_t> CopySize(const std::string& folder, std::string_view name) {
    const std::optional<int64_t> size = Files::SizeBelow(folder, name);
    if (!size) LoggingFailure("", [&] { MakeWay(folder, name); });
    return size;
}

/// An archive's entries are served with it. One that cannot be read is damaged, and goes, so that the next update
/// fetches it again.
void IndexEntries(std::string_view archive, std::vector<std::string>& names) {
    try {
        for (Zip::Entry& entry : ArchiveEntries(ABPath(), archive)) {
            CopySize(ABPath(), entry.path);
            names.push_back(std::move(entry.path));
        }
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        const std::string copy = ABPath() + std::string(archive);
        Log::Info("deleting the damaged archive {}, so that the next update fetches it again", copy);
        LoggingFailure("", [&] { Files::Delete(copy); });
    }
}

void IndexUpdateFolder() {
    const std::string folder = ABPath();
    // Read before the folder is looked at, since reading it removes a link that stands for the folder.
    const std::vector<Md5List::Entry> listed = LocalMd5List();
    if (!fs::is_directory(folder)) return;
    AssetStore::ForgetSurvivors();
    const MapRef<std::string, std::string> index = Service<Variables>().bundlesInUpdateDir;
    index->Clear();
    // Exactly the list's edition: a line that the package ships is served from there, and every other from this
    // folder, whose copy, when it is missing or damaged, fails to open rather than let the package's stand in. Only
    // sizes are looked at: a copy of another size is not the bundle of its line, and goes, so that the next update
    // fetches that.
    std::vector<std::string> names;
    if (Files::Exists(LocalMd5ListPath())) names.push_back(LocalMd5ListPath().substr(folder.size()));
    const Md5List::LinesByName packaged = PackagedMd5Lines();
    for (const Md5List::Entry& entry : listed) {
        if (packaged.Find(entry.name) == entry.line) continue;
        names.emplace_back(entry.name);
        const std::string copy = folder + std::string(entry.name);
        const std::optional<int64_t> size = CopySize(folder, entry.name);
        if (size && *size != entry.size) {
            Log::Info("deleting {}, which is not of the size that the md5 list gives", copy);
            LoggingFailure("", [&] { Files::Delete(copy); });
        } else if (size && IsArchive(entry.name)) {
            IndexEntries(entry.name, names);
        }
    }
    std::ranges::sort(names);
    for (const std::string& name : names) (*index)[name] = folder + name;
}

void ReadBundleIndex() {
    constexpr std::string_view kFile = "AssetBundleInfoManifest.json";
    const Ref<TextAsset> asset = Load<TextAsset>(kFile);
    if (!asset) throw Error("there is no bundle index");
    const Json json = Json::Parse(asset->text, kFile);
    Resolver noNames;
    const Source root(json, kFile, noNames);
    const std::optional<Source> list = root.Find("assetBundleInfoList");

    const MapRef<std::string, std::string> index = Service<Variables>().assetBundleInfoDict;
    index->Clear();
    if (!list) return;
    list->ForEachItem([&](const Source& entry) {
        const std::optional<Source> bundleName = entry.Find("bundleName");
        const std::optional<Source> assets = entry.Find("assets");
        if (!assets) return;
        assets->ForEachItem([&](const Source& name) { (*index)[name.Text()] = bundleName ? bundleName->Text() : ""; });
    });
}

}  // namespace

void Init() {
    if (const std::string text = GameMain::instance()->config->text; !Trim(text).empty()) {
        const BaseConfig record = BaseConfig::Parse(text);
        Service<Variables>().abdown = record.abDown;
        AppConst::Init(record);
    }

    const std::optional<std::string> allowList = Files::ReadIfExists(App::WritablePath() + "/white");
    if (!allowList) return;
    Log::Info("存在白名单文件");
    if (allowList->empty()) return;
    Service<AppConst>().isWhite = false;
    LoggingFailure("", [&] { ApplyAllowList(*allowList); });
}

void CheckUpdatePath() { LoggingFailure("", IndexUpdateFolder); }

void InitAssetBundleInfoManifest() { LoggingFailure("", ReadBundleIndex); }

}  // namespace Res::Manager
