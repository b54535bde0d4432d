/*
 * Answers calls meant for Android on a desktop. Methods whose outcome arrives later get a fixed
 * result from a table, posted as an SDK message; a few others are answered directly, and the
 * remainder are logged and return no value. Method names are compared exactly.
 */
#include "platform/desktop_stand_in.h"

#include "engine/base/log.h"
#include "engine/device/desktop.h"
#include "engine/device/device.h"
#include "platform/sdk_call_back.h"
#include "platform/sdk_messages.h"

namespace Platform {

namespace {

// The tag and code that `PostSdkResult` receives for one method.
struct LaterAnswer {
    std::string_view method;
    std::string_view tag;
    int code;
};

// Initialisation succeeds, while logins, payments and adverts end in their failure or cancel
// codes, so a script waiting for an outcome still gets one.
constexpr LaterAnswer kLaterAnswers[] = {
    {"InitSDK", SdkCallBack::InitSDK, SdkCallBack::kReady},
    {"AutoLoginSdk", SdkCallBack::Login, SdkCallBack::kLoginFailed},
    {"UserLogin", SdkCallBack::Login, SdkCallBack::kLoginFailed},
    {"AutoLogin", SdkCallBack::Login, SdkCallBack::kLoginFailed},
    {"signInNewWay", SdkCallBack::Login, SdkCallBack::kLoginFailed},
    {"GoPay", SdkCallBack::Pay, SdkCallBack::kPayCancelled},
    {"ShowRewardVideo", SdkCallBack::AdShow, SdkCallBack::STATUS_ERROR},
    {"rewardAdShow", SdkCallBack::AdShow, SdkCallBack::STATUS_ERROR},
};

}  // namespace

JavaValue DesktopStandIn::Call(const JavaCall& call) {
    const std::string_view method = call.method;
    for (const LaterAnswer& answer : kLaterAnswers) {
        if (answer.method != method) continue;
        // The caller gets an empty value now; the outcome travels by the same route as a phone's.
        PostSdkResult(answer.tag, answer.code);
        return {};
    }
    if (method == "GetDeviceUID" || method == "getUUID") return Device::UniqueIdentifier();
    if (method == "GoToGoogle") return false;
    if (method == "installApk") throw Error("a desktop cannot install a phone's package");

    if (method == "CopyTextToClipboard") {
        Clipboard::SetText(TextOf(call.arguments.at(0)));
    } else if (mentioned_.emplace(method).second) {
        // Logged once for each method name, so a call repeated every frame does not flood the log.
        Log::Info("\"{}\" needs a phone, and does nothing here", method);
    }
    return {};
}

}  // namespace Platform
