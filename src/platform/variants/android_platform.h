#pragma once

#include "engine/base/logging_failure.h"
#include "engine/device/analytics.h"
#include "engine/scene/application.h"
#include "platform/platform_base.h"
#include "platform/variants/shared_steps.h"

namespace Platform {

/// Calls the current activity, and the login plug-in for the store page and for unbinding. It has no installer.
class AndroidPlatform final : public PlatformBase {
public:
    bool InstallApk(const std::string&) override { return false; }

    void CopyToClipboard(const std::string& input) override {
        LoggingFailure("CopyToClipboard:", [&] { kActivity.Call("CopyTextToClipboard", input); });
    }

    std::string GetUID() override { return PhoneDeviceId(kActivity, "GetDeviceUID"); }
    void Vibrate(int millsecond) override { kActivity.Call("SetVibrate", millsecond); }
    void IniteAds() override { kActivity.Call("IniteAds"); }
    void TeaInit(const std::string&, const std::string&, eTeaDomain, bool) override {}
    void SetUserUniqueID(const std::string& account) override { Analytics::Login(account); }
    void SendEvent(const std::string& key, const std::string& args) override { TrackEvent(key, args); }
    void SetHeaderInfo(const std::string&) override {}

    void SwitchLoginAccount() override {
        kActivity.Call("Logout");
        Log::Info("点击了登出按钮。");
    }

    void LoginSdk() override {}
    void ShowAds(const std::string& adsGroup, const std::string& sceneId) override {
        kActivity.Call("ShowRewardVideo", adsGroup, sceneId);
    }

    void AutoLoginSdk() override {
        LoggingFailure(kLoginError, [] { kActivity.Call("AutoLoginSdk"); });
    }

    std::string GetOnlyCode() override { return TextOf(kActivity.Call("GetOnlyCode")); }

    bool GoToGoogle() override {
        bool opened = false;
        LoggingFailure(kLoginError,
                       [&] { opened = BoolOf(kLoginPlugin.Call("GoToGoogle", Settings::Text("packageName"))); });
        return opened;
    }

    void GameEventReport(const std::string& mainKey, const std::string& eventKey,
                         const std::string& eventValue) override {
        kActivity.Call("GameEventReport", mainKey, eventKey, eventValue);
    }
    void BindUserWithType(int, bool) override {}

    void LoginByBindType(int type) override {
        LoggingFailure(kLoginError, [&] { kActivity.Call("UserLogin", type); });
    }

    std::string GetSchemeData() override {
        kActivity.Call("UserCenter");
        Log::Info("@@@@@@@@@@@@@@@@@  GetSchemeData");
        return {};
    }

    void UnBindUser(int type) override {
        LoggingFailure(kLoginError, [&] { kLoginPlugin.Call("UnBind", type); });
    }

    void InitSDK() override { kActivity.Call("InitSDK"); }

private:
    static constexpr JavaTarget kLoginPlugin{JavaCall::Target::NewInstance, "com.loginPay.plugin.MainActivity"};
    static constexpr std::string_view kLoginError = "loginError:";
};

}  // namespace Platform
