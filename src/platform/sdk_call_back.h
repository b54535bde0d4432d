#pragma once

#include <map>
#include <string>

#include "engine/base/callback.h"
#include "engine/scene/scene_object.h"

/// Hears the messages of the Android side. It sets the platform's initialisation flag, and hands
/// everything else to the script table "CallBackManager". Login data never reaches the log.
class SdkCallBack final : public Component {
public:
    using OnSDKResultCallback = Callback<void(int code, const std::string& msg)>;

    // The tags of `OnSDKCallback`, and their codes.
    static constexpr std::string_view InitSDK = "initSDK";
    static constexpr std::string_view Login = "login";
    static constexpr std::string_view Logout = "exitSDK";
    static constexpr std::string_view Pay = "buy";
    static constexpr std::string_view AdLoader = "AdLoader";
    static constexpr std::string_view AdShow = "AdShow";

    static constexpr int kReady = 0;
    static constexpr int kLoginSucceeded = 100;
    static constexpr int kLoginFailed = 101;
    static constexpr int kPayCancelled = 0;
    static constexpr int kPaySucceeded = 1;

    enum ADEvent {
        STATUS_ERROR = -1,
        STATUS_AD_LOADED = 200,
        STATUS_AD_CLOSE = 201,
        STATUS_AD_CLICK = 202,
        STATUS_AD_VIDEO_REWARD = 204,
        STATUS_AD_VIDEO_START = 205,
        STATUS_AD_VIDEO_COMPLETE = 206,
        STATUS_AD_START = 207,
    };

    /// Takes a message by its name. One that is unknown or malformed is logged and dropped.
    void Receive(std::string_view message, const std::string& argument = {});
    /// Replaces the handler of a tag.
    void RegisterCallback(std::string_view tag, OnSDKResultCallback callback);

private:
    void Awake() override;

    void OnSDKCallback(const std::string& text);
    void OnAutoLogin(int code, const std::string& msg);
    void InitSDKCallback(int code, const std::string& msg);
    void PayCallback(int code, const std::string& msg);
    void AdLodaCallback(int, const std::string&) {}
    void AdShowCallback(int code, const std::string& msg);

    std::map<std::string, OnSDKResultCallback, std::less<>> m_callbacks;
};
