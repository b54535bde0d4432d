#include "core/app_const.h"
#include "core/event_center.h"
#include "core/util/file_util.h"
#include "engine/base/logging_failure.h"
#include "engine/base/text.h"
#include "engine/device/analytics.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "platform/analytics_events.h"
#include "platform/platform_base.h"
#include "platform/platform_util.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"
#include "resources/packages/down_manager.h"
#include "resources/update/down_progress.h"
#include "resources/update/install.h"
#include "resources/update/local_files.h"
#include "resources/web/batches.h"
#include "resources/web/requests.h"
#include "script/lua_file_utils.h"
#include "script/lua_manager.h"

using AnalyticsEvents::Send;

namespace {

std::string VersionFileUrl() {
    const std::string url = Settings::Text("versionUrl");
    return url.empty() ? FileUrl(App::PackagedPath() + "/version.json") : url;
}

std::string LocalConfigAddress(const AppConst& app) {
    const std::string& type = app.buildType;
    if (type == "dev") return fmt::format("http://{}/vortmark/test/android/config", app.LocalFuncWeb);
    if (type != "daily" && type != "release" && type != "tag") return "";
    return fmt::format("{}/vortmark/{}/android/config", Settings::Text("localBuildServer"), type);
}

/// Only their number counts: each is one try at the same version file.
std::vector<std::string> LoginAddresses() {
    const AppConst& app = Service<AppConst>();
    if (AppConst::isProduce() || app.LocalFuncWeb.empty()) return AppConst::VersionFuncWeb();
    Log::Error("本地配置的buildType = {}", app.buildType);
    const std::string address = LocalConfigAddress(app);
    Log::Info("开始连接本地配置:{}", address);
    return {address};
}

/// The start of a text of any length, for the log.
std::string Excerpt(std::string_view text) {
    constexpr size_t kLongest = 300;
    if (text.size() <= kLongest) return std::string(text);
    std::string start;
    for (std::string_view rest = text; start.size() < kLongest;) AppendCharacter(start, TakeCharacter(rest));
    return fmt::format("{}… ({} bytes in all)", start, text.size());
}

}  // namespace

Routine DownProgress::RunGuarded(Routine steps) {
    try {
        co_await steps;
    } catch (const std::exception& error) {
        LogException(error);
        OfferRestart(tipmes5);
    }
}

Routine DownProgress::Pass() {
    Doing("was reading the start-up record");
    Res::DownManager::Init();
    versionText.clear();
    TextChange(std::string(firstinitmes));
    progressVal = 0;
    Service<EventCenter>().downLoadTextChange = {this, &DownProgress::TextChange};
    Service<EventCenter>().downLoadProgressChange = {this, &DownProgress::ProgressChange};
    Send("StartUnzipRes");

    Res::Manager::Init();
    Res::Manager::FinishSwitch();
    if (!Res::Manager::abdown()) co_return StartScripts();
    if (!co_await FetchVersion()) co_return OfferRestart(tipmes1);
    Service<AppConst>().subVersion = versionObj->getSubVersion();
    if (versionObj->version == "") {
        Send("checkVersionEmpty");
        co_return StartScripts();
    }
    if (OfferApplicationUpdate()) co_return;

    AnalyticsEvents::AttachVersions();
    if (versionObj->assetUrl.empty()) {
        Log::Info("assetUrl为空，不进行资源检查");
        co_return StartScripts();
    }
    step = kStep;
    co_await CheckAssets(*versionObj);
}

RoutineOf<bool> DownProgress::FetchVersion() {
    constexpr Seconds kWaitAfterFailure = 0.5f;
    const size_t tries = LoginAddresses().size();
    Analytics::TimeEvent("checkVersionSuccess");
    Analytics::TimeEvent("checkVersionFail");
    Send("checkVersion");

    const std::string url = VersionFileUrl();
    size_t times = 0;
    std::string code = "0";
    while (times < tries) {
        Log::Info("开始检查版本:{}", url);
        Doing(fmt::format("was fetching the version file {}", url));
        ++times;
        TextChange(std::string(checkMes));
        Send("checkVersionURL", {{"url", url}});
        const Ref<HttpRequest> request = co_await Util::Down(url, kRequestTimeout, false, kLongestVersionFile);
        code = std::to_string(request->responseCode());
        Send("checkVersionURLResult", {{"url", url}, {"code", code}});
        if (Util::DownOk(request)) {
            if (TakeVersion(request->text(), url)) break;
            continue;
        }
        const std::string error = Web::ErrorText(*request);
        Log::Error(error);
        Send("checkVersionURLError", {{"url", url}, {"error", error}});
        co_await GameDelay(kWaitAfterFailure);
    }

    if (versionObj) {
        Send("checkVersionSuccess", {{"Times", std::to_string(times)}});
    } else {
        Send("checkVersionFail", {{"code", code}});
    }
    co_return versionObj.has_value();
}

bool DownProgress::TakeVersion(std::string_view text, const std::string& url) {
    try {
        VersionObject record = VersionObject::Parse(text);
        record.RequireWhatTheUpdateReads(AppConst::version(), IsWebAddress(url));
        versionObj = std::move(record);
    } catch (const Error& error) {
        Send("checkVersionURLParseError", {{"url", url}});
        Log::Error("version解析失败:{}", Excerpt(text));
        Log::Info(error.what());
        return false;
    }
    versionText = text;
    Send("checkVersionURLOK", {{"url", url}});
    Service<Res::DownManager::Variables>().versionObj = versionObj;
    return true;
}

bool DownProgress::OfferApplicationUpdate() {
    Log::Info("开始检查整包更新！！！！！！！！");
    Log::Info("versionObj.version:    {}", versionObj->version.value_or(""));
    Log::Info("AppConst.version:    {}", AppConst::version());
    if (versionObj->version == AppConst::version()) return false;
    if (!versionObj->shopUrl.empty()) {
        OfferStore();
    } else if (!versionObj->apkUrl.empty()) {
        OfferInstaller();
    } else {
        return false;
    }
    return true;
}

void DownProgress::OfferStore() {
    const std::string url = versionObj->shopUrl;
    const auto goShop = [this, url] {
        Send("goShop");
        Guarded([&] {
            if (!Platform::Manager::Instance()->GoToGoogle()) Util::OpenUrl(url);
        });
        Restart();
    };
    const auto goShopUrl = [this, url] {
        Send("goShopUrl");
        Guarded([&] { Util::OpenUrl(url); });
        Restart();
    };
    Send("goShopShow");
    const std::string& own = versionObj->shopUrlMes;
    const std::string offer = own.empty() ? fmt::format("{}\n<color=#67d>{}</color>", shopUpdate, url) : own;
    ShowMessageBox(tipmes, offer, okmes, {this, goShop}, {this, goShopUrl});
}

void DownProgress::OfferInstaller() {
    SetBar(0);
    TextChange("0%");
    if (downprogress != 0) return Run(DownApk(*versionObj));

    const auto accept = [this] {
        Send("updateApk");
        Run(DownApk(*versionObj));
    };
    Send("showUpdateApk");
    Ask(fmt::format("{}{}", androidUpdate, Util::SizeToMes(versionObj->apkSize)), {this, accept});
}

Routine DownProgress::DownApk(VersionObject version) {
    const std::string path = Res::Manager::ApkSavePath();
    Log::Info("ApkMd5:{}", version.apkMd5);
    const auto item = MakeRef<Web::DownItem>(Web::Uncached(version.apkUrl), path, version.apkSize, version.apkMd5);
    Doing(fmt::format("was fetching the installer {}", version.apkUrl));
    item->sizeUnknown = version.apkSize <= 0;
    SetBar(Web::ShareOf(item->haveDownSize, item->size));
    speed_ = {.total = item->size, .lastBytes = item->haveDownSize, .lastTime = Time::RealNow()};

    const auto report = [this](float share) {
        downprogress = share;
        ProgressChange(share);
        ShowPercentage("%");
        speed_.Report(share, *speedTxt);
    };
    if (!co_await Web::Manager::Down(item, {this, report}, 1, kStallTimeout)) {
        Send("updateApkFail");
        co_return OfferRestart(item->diskFull ? tipmes6 : tipmes3);
    }
    Send("updateApkSuccess");
    Log::Info("开始安装apk");
    if (!Platform::Manager::Instance()->InstallApk(path)) Ask(tipmes2, [url = item->url()] { Util::OpenUrl(url); });
}

Routine DownProgress::InitLua() {
    Doing("was registering the script bundles");
    Res::Manager::CheckUpdatePath();
    LuaFileUtils::Instance().beZip = true;
    std::exception_ptr failure;
    try {
        co_await Res::Manager::ExportLuaBundle(nullptr);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Another pass can mend a file that the disk failed to give or that was found damaged, and so deleted, though not
    // the scripts themselves.
    if (!Res::Manager::UnreadScriptBundles().empty()) co_return RefuseScriptBundles(failure);
    if (failure) std::rethrow_exception(failure);
    Res::Manager::PackCompressSuccess();
    Res::Manager::InitAssetBundleInfoManifest();
    LoggingFailure("", ResSpriteMappingData::Init);

    step = 0.002f;
    progress->SetFillAmount(1);
    TextChange(std::string(initmes));
    progress->transform()->parent()->sceneObject()->SetActive(false);
    CloseMessageBox();

    Doing("was waiting for the platform's SDK to be ready");
    co_await NextFrame();
    do {
        co_await EndOfFrame();
    } while (!Platform::Manager::Instance()->GetInitSDK);
    Doing("was starting the scripts");
    Lua::LuaManager::Init(versionText);
}

void DownProgress::RefuseScriptBundles(const std::exception_ptr& failure) {
    // The bundle that failed is the last one tried.
    const std::string failed = Res::Manager::UnreadScriptBundles().back();
    if (failure)
        LoggingFailure(fmt::format("cannot read the script bundle {}: ", failed),
                       [&] { std::rethrow_exception(failure); });
    // A bundle whose own bytes were found damaged has been deleted already, so that the next pass fetches it again.
    // One that the disk could not give, or whose scripts the key does not open, stays: it may well be sound.
    OfferRestart(tipmes5);
}
