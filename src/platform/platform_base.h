#pragma once

#include <string>

#include "engine/base/enum_names.h"
#include "engine/base/ref.h"

/// The region of the second analytics service.
enum class eTeaDomain { DEFAULT, SINGAPORE, AMERICA };
constexpr auto EnumNames(eTeaDomain) { return NumberedNames("DEFAULT", "SINGAPORE", "AMERICA"); }

namespace Platform {

/// The door to the phone. The outcome of a long operation (initialisation, login, a video) never
/// comes back from the call, but later, as a message to `SdkCallBack`.
class PlatformBase : public Counted {
public:
    /// True only when an installation was started.
    virtual bool InstallApk(const std::string& filepath) = 0;
    virtual void CopyToClipboard(const std::string& input) = 0;
    virtual std::string GetUID() = 0;
    virtual void Vibrate(int millsecond) = 0;
    virtual void IniteAds() = 0;
    virtual void TeaInit(const std::string& appid, const std::string& channel, eTeaDomain domain, bool enableLog) = 0;
    virtual void SetUserUniqueID(const std::string& account) = 0;
    /// `args` is the text of a JSON object. It never throws: a bad event is logged and dropped.
    virtual void SendEvent(const std::string& key, const std::string& args) = 0;
    virtual void SetHeaderInfo(const std::string& args) = 0;
    virtual void SwitchLoginAccount() = 0;
    virtual void LoginSdk() = 0;
    virtual void ShowAds(const std::string& adsGroup, const std::string& sceneId) = 0;
    virtual void AutoLoginSdk() = 0;
    virtual std::string GetOnlyCode() = 0;
    /// True when the application's page in the store was opened.
    virtual bool GoToGoogle() = 0;
    virtual void GameEventReport(const std::string& mainKey, const std::string& eventKey,
                                 const std::string& eventValue) = 0;
    virtual void BindUserWithType(int type, bool check) = 0;
    virtual void LoginByBindType(int type) = 0;
    virtual std::string GetSchemeData() = 0;
    virtual void UnBindUser(int type) = 0;
    virtual void InitSDK() = 0;

    /// Set, for good, by the "initSDK" message with code 0.
    bool GetInitSDK = false;
};

enum class Variant { Android, Huawei, Desktop };

/// What the setting `platform` asks for. Throws for a name that is none of them.
Variant ChosenVariant();

namespace Manager {

/// The one platform object, made at first use.
Ref<PlatformBase> Instance();

}  // namespace Manager

}  // namespace Platform
