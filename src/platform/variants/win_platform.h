#pragma once

#include "engine/base/log.h"
#include "engine/device/desktop.h"
#include "platform/platform_base.h"
#include "platform/sdk_call_back.h"
#include "platform/sdk_messages.h"
#include "platform/variants/shared_steps.h"

namespace Platform {

/// The desktop build: no Java side, no accounts, no adverts and no events.
class WinPlatform final : public PlatformBase {
public:
    bool InstallApk(const std::string&) override {
        Log::Error("win端不支持安装");
        return false;
    }

    void CopyToClipboard(const std::string& input) override { Clipboard::SetText(input); }
    std::string GetUID() override { return DesktopDeviceId(); }
    void Vibrate(int) override {}
    void IniteAds() override {}
    void TeaInit(const std::string&, const std::string&, eTeaDomain, bool) override {}
    void SetUserUniqueID(const std::string&) override {}
    void SendEvent(const std::string&, const std::string&) override {}
    void SetHeaderInfo(const std::string&) override { throw Error("SetHeaderInfo is not implemented on the desktop"); }
    void SwitchLoginAccount() override { Log::Info("win平台不支持切换sdk账号"); }
    void LoginSdk() override { Log::Info("win平台不支持登入sdk账号"); }
    void ShowAds(const std::string&, const std::string&) override { Log::Info("Pc 无法拉起广告"); }
    void AutoLoginSdk() override { LoginSdk(); }
    std::string GetOnlyCode() override { return {}; }
    bool GoToGoogle() override { return false; }
    void GameEventReport(const std::string&, const std::string&, const std::string&) override {}
    void BindUserWithType(int, bool) override {}
    void LoginByBindType(int) override {}
    std::string GetSchemeData() override { return {}; }
    void UnBindUser(int) override {}
    void InitSDK() override { PostSdkResult(SdkCallBack::InitSDK, SdkCallBack::kReady); }
};

}  // namespace Platform
