#pragma once

#include "engine/base/logging_failure.h"
#include "engine/device/analytics.h"
#include "engine/scene/application.h"
#include "platform/platform_base.h"
#include "platform/sdk_call_back.h"
#include "platform/sdk_messages.h"
#include "platform/variants/shared_steps.h"

namespace Platform {

/// The build for the Huawei store. Its Java side needs no initialising, so it reports itself ready.
class HuaweiPlatform final : public PlatformBase {
public:
    HuaweiPlatform() {
        Log::Info("com.zkt.plugin.MainActivity OK");
        Log::Info("com.tolv.huaweihandle.HuaweiHelper OK");
    }

    bool InstallApk(const std::string& filepath) override {
        return LoggingFailure("installApk:",
                              [&] { androidPlugin.Call("installApk", Settings::Text("packageName"), filepath); });
    }

    void CopyToClipboard(const std::string& input) override {
        LoggingFailure("CopyToClipboard:", [&] { androidPlugin.Call("CopyTextToClipboard", input); });
    }

    std::string GetUID() override { return PhoneDeviceId(androidPlugin, "getUUID"); }
    void Vibrate(int millsecond) override { androidPlugin.Call("Vibrate", millsecond); }
    void IniteAds() override { Log::Info("华为自己有一套广告~"); }

    void TeaInit(const std::string& appid, const std::string& channel, eTeaDomain domain, bool enableLog) override {
        LoggingFailure("TeaInitError:",
                       [&] { androidPlugin.Call("TeaInit", appid, channel, static_cast<int>(domain), enableLog); });
    }

    void SetUserUniqueID(const std::string& account) override {
        androidPlugin.Call("SetUserUniqueID", account);
        Analytics::Login(account);
    }

    void SendEvent(const std::string& key, const std::string& args) override {
        LoggingFailure("TeaEventError:", [&] { androidPlugin.Call("SendEvent", key, args); });
        TrackEvent(key, args);
    }

    void SetHeaderInfo(const std::string& args) override { androidPlugin.Call("SetHeaderInfo", args); }
    void SwitchLoginAccount() override { androidPlugin.Call("LoginSwitch"); }
    void LoginSdk() override { Announce("Call HUAWEI sdk AutoLogin", "signInNewWay"); }
    void ShowAds(const std::string&, const std::string&) override { Announce("Show HuaweiAds", "rewardAdShow"); }
    void AutoLoginSdk() override { Announce("Call Huawei sdk AutoLogin", "AutoLogin"); }
    std::string GetOnlyCode() override { return TextOf(androidPlugin.Call("GetOnlyCode")); }
    bool GoToGoogle() override { return false; }
    void GameEventReport(const std::string&, const std::string&, const std::string&) override {}
    void BindUserWithType(int, bool) override {}
    void LoginByBindType(int) override { Announce("Call HUAWEI sdk SignOut", "SignOut"); }
    std::string GetSchemeData() override { return TextOf(androidPlugin.Call("GetSchemeData")); }
    void UnBindUser(int) override {}
    void InitSDK() override { PostSdkResult(SdkCallBack::InitSDK, SdkCallBack::kReady); }

private:
    static constexpr JavaTarget androidPlugin{JavaCall::Target::Class, "com.zkt.plugin.MainActivity"};

    /// Logs the line, then calls the activity.
    static void Announce(std::string_view line, std::string_view method) {
        Log::Info(line);
        kActivity.Call(method);
    }
};

}  // namespace Platform
