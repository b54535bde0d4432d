#include <filesystem>

#include "core/app_const.h"
#include "core/game_main.h"
#include "core/util/file_util.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "resources/allow_list.h"
#include "resources/manager.h"
#include "resources/update/local_files.h"
#include "resources/update/md5_list.h"
#include "script/lua_file_utils.h"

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

/// A download leaves the size that it is heading for beside the file, until the file is complete.
bool IsPartialDownload(const fs::directory_entry& file) {
    const std::optional<std::string> marker = Files::ReadIfExists(file.path().string() + "__");
    return marker && static_cast<int64_t>(file.file_size()) < ParseInteger(*marker).value_or(0);
}

/// A failure is logged rather than thrown.
template <class Work>
void Attempt(Work work) {
    try {
        work();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

std::vector<std::string> ScriptBundleNames() {
    const std::optional<std::string> path = abdown() ? SavedMd5ListPath() : std::nullopt;
    const std::optional<std::string> list = path ? Files::ReadIfExists(*path) : std::nullopt;
    if (!list) return {std::begin(Md5List::kDefaultScriptBundles), std::end(Md5List::kDefaultScriptBundles)};

    std::vector<std::string> names;
    for (const std::string_view line : Md5List::Lines(*list)) {
        if (line.ends_with(":lua:")) Md5List::RequireSafeName(names.emplace_back(line.substr(0, line.find(':'))));
    }
    return names;
}

}  // namespace

std::string ABPath() { return fmt::format("{}/{}/", App::WritablePath(), AB_SUB_PATH); }

std::string MicroResPath() {
    const std::string path = App::WritablePath() + "/data/MicroRes/";
    Util::CreateDirectory(path);
    return path;
}

std::string AssetBundleSavePath() {
    std::optional<std::string>& path = Service<Variables>()._assetbundlesavepath;
    return path ? *path : path.emplace();
}

std::string md5path() { return AssetBundleSavePath() + "md5/"; }

std::string WwwStreamingAssetsPath(bool includePlatform) {
    return includePlatform ? fmt::format("{}/{}/", App::PackagedPath(), AB_SUB_PATH) : App::PackagedPath() + "/";
}

std::string ApkSavePath() { return App::WritablePath() + "/1.apk"; }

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
    Attempt([&] { ApplyAllowList(*allowList); });
}

void CheckUpdatePath() {
    const std::string folder = ABPath();
    Attempt([&] {
        if (!fs::is_directory(folder)) return;
        AssetStore::ForgetSurvivors();
        const MapRef<std::string, std::string> index = Service<Variables>().bundlesInUpdateDir;
        index->Clear();
        for (const std::string& name : Files::List(folder)) {
            Attempt([&] {
                if (!IsPartialDownload(fs::directory_entry(folder + name))) (*index)[name] = folder + name;
            });
        }
    });
}

void InitAssetBundleInfoManifest() {
    constexpr std::string_view kFile = "AssetBundleInfoManifest.json";
    Attempt([&] {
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
            assets->ForEachItem(
                [&](const Source& name) { (*index)[name.Text()] = bundleName ? bundleName->Text() : ""; });
        });
    });
}

Routine ExportLuaBundle(Action fun) {
    for (const std::string& name : ScriptBundleNames()) {
        if (!Md5List::FitsProcess(name)) continue;
        Log::Info("加载lua:{}", name);
        LuaFileUtils::Instance().AddSearchBundle(GetTexts(name));
    }
    Log::Info("Lua 加载完毕");
    co_await NextFrame();
    if (fun) fun();
    co_await NextFrame();
}

void ExportLua(Action fun) { GameMain::instance()->StartRoutine(ExportLuaBundle(std::move(fun))); }

}  // namespace Res::Manager
