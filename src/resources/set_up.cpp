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

void IndexUpdateFolder() {
    const std::string folder = ABPath();
    if (!fs::is_directory(folder)) return;
    AssetStore::ForgetSurvivors();
    const MapRef<std::string, std::string> index = Service<Variables>().bundlesInUpdateDir;
    index->Clear();
    // Only what the list names at its size: a file of an unfinished update waits until a list that names it is in
    // place, and until then the packaged bundle serves.
    std::vector<std::string> names;
    if (Files::Exists(LocalMd5ListPath())) names.push_back(LocalMd5ListPath().substr(folder.size()));
    for (const Md5List::Entry& entry : LocalMd5List()) {
        LoggingFailure("", [&] {
            if (HoldsListedCopy(entry)) names.push_back(entry.name);
        });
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
