#include "platform/sdk_call_back.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/logging_failure.h"
#include "engine/base/text.h"
#include "platform/platform_base.h"
#include "script/script_function.h"

namespace {

constexpr std::string_view kMessageLine = "OnSDKCallback message: jsonstr= ";

/// The function of "CallBackManager" that a message goes to.
enum class Route { CallBack, PrivateCallBack, PayCallBack, VideoCallBack };

struct Forward {
    std::string_view message;
    Route route;
    /// What the script function gets first, when that is not the message's own name.
    std::string_view funname;
    /// What a message without an argument gives it next.
    std::string_view detail;
};

constexpr Forward kForwards[] = {
    {"LoginResult", Route::PrivateCallBack, "OverseasSDKLoginResult"},
    {"HaveBind", Route::CallBack},
    {"BindResult", Route::CallBack},
    {"UnBindResult", Route::CallBack},
    {"LoginByBindTypeFail", Route::CallBack},
    {"HuaweiLogin", Route::PrivateCallBack},
    {"HuaweiSignOut", Route::CallBack},
    {"HuaweiReqServer", Route::CallBack},
    {"HuaweiReissueSever", Route::CallBack},
    {"HuaweiGetSubscriptionData", Route::CallBack},
    {"PayResult", Route::PayCallBack},
    {"PayProductOwned", Route::PayCallBack},
    {"HuaweiAdsClosed", Route::VideoCallBack, "VideoRewardedClosed", "Closed"},
    {"HuaweiAdsOnReward", Route::VideoCallBack, "VideoRewarded", "AdRewarded"},
    {"HuaweiAdsShow", Route::VideoCallBack, "VideoRewardedShow", "Show"},
    {"HuaweiAdsNotReadyorFail", Route::VideoCallBack, "VideoNotReady", "NotReady"},
};

/// Looks the function up anew at every call.
template <class... Texts>
void CallScripts(std::string_view function, const Texts&... texts) {
    LoggingFailure("", [&] { ScriptFunction("CallBackManager", function).Call(texts...); });
}

void HandOver(const Forward& forward, std::string_view args) {
    const std::string_view funname = forward.funname.empty() ? forward.message : forward.funname;
    if (forward.route == Route::PayCallBack) return CallScripts("PayCallBack", funname, args);
    if (forward.route == Route::VideoCallBack) return CallScripts("VideoCallBack", funname, forward.detail);
    Log::Info("CallLua,funname{}--args:{}", funname, forward.route == Route::PrivateCallBack ? "" : args);
    CallScripts("CallBack", funname, args, std::string_view(""));
}

struct SdkResult {
    std::string tag;
    int code;
    Json data;
};

const Json& MemberOf(const Json& object, std::string_view name) {
    const Json* member = object.Find(name);
    if (!member) throw Error("the member \"{}\" is missing", name);
    return *member;
}

SdkResult ParseResult(const std::string& text) {
    const Json message = Json::Parse(text);
    const int64_t code = MemberOf(message, "code").AsInteger();
    if (!std::in_range<int>(code)) throw Error("the code {} is out of range", code);
    return {MemberOf(message, "callbackType").AsText(), static_cast<int>(code), MemberOf(message, "data")};
}

/// A broken message may have lost its tag, so any trace of a login counts.
bool MayHoldLoginData(std::string_view text) {
    const std::string lower = ToLower(text);
    const auto traces = {"login", "openid", "timestamp", "sign"};
    return std::ranges::any_of(traces, [&](const char* trace) { return Contains(lower, trace); });
}

/// A parser's message quotes the text, so for a login it is held back too.
void LogUnreadable(const std::string& text, const Error& error) {
    const bool secret = MayHoldLoginData(text);
    Log::Info("{}{}", kMessageLine, secret ? "" : text);
    Log::Error(secret ? "a login message could not be read" : error.what());
}

std::string LoginField(const Json& data, std::string_view name) {
    const Json& member = MemberOf(data, name);
    if (member.IsNull()) throw Error("the member \"{}\" is null", name);
    return std::string(Trim(member.IsText() ? member.AsText() : member.Dump()));
}

std::string LoginResultText(const std::string& text) {
    Json data;
    try {
        data = Json::Parse(text);
    } catch (const Error&) {
        throw Error("the login data is no JSON");
    }
    return fmt::format("True#~#{}#~##~##~#{}#~#{}#~##~#", LoginField(data, "openid"), LoginField(data, "timestamp"),
                       LoginField(data, "sign"));
}

}  // namespace

void SdkCallBack::Awake() {
    RegisterCallback(Login, {this, &SdkCallBack::OnAutoLogin});
    RegisterCallback(InitSDK, {this, &SdkCallBack::InitSDKCallback});
    RegisterCallback(Pay, {this, &SdkCallBack::PayCallback});
    RegisterCallback(AdLoader, {this, &SdkCallBack::AdLodaCallback});
    RegisterCallback(AdShow, {this, &SdkCallBack::AdShowCallback});
    Log::Info("SdkCallBack is listening");
}

void SdkCallBack::RegisterCallback(std::string_view tag, OnSDKResultCallback callback) {
    m_callbacks[std::string(tag)] = std::move(callback);
}

void SdkCallBack::Receive(std::string_view message, const std::string& argument) {
    if (message == "OnSDKCallback") return OnSDKCallback(argument);
    const Forward* forward = std::ranges::find(kForwards, message, &Forward::message);
    if (forward == std::end(kForwards)) return Log::Error("SdkCallBack knows no message \"{}\"", message);
    HandOver(*forward, argument);
}

void SdkCallBack::OnSDKCallback(const std::string& text) {
    SdkResult result;
    try {
        result = ParseResult(text);
    } catch (const Error& error) {
        return LogUnreadable(text, error);
    }
    Log::Info("{}{}", kMessageLine, result.tag == Login ? "" : text);

    const auto handler = m_callbacks.find(result.tag);
    if (handler == m_callbacks.end() || !handler->second) return;
    if (!result.data.IsText()) return Log::Error("the member \"data\" must be a text");
    LoggingFailure("", [&] { handler->second(result.code, result.data.AsText()); });
}

void SdkCallBack::OnAutoLogin(int code, const std::string& msg) {
    if (code == kLoginSucceeded) {
        Log::Info("[Login] OnUserLogin:");
        const std::string result = LoginResultText(msg);
        Log::Info("[Login] 第三方登录成功！");
        Receive("LoginResult", result);
    } else if (code == kLoginFailed) {
        Log::Info("[Login] 第三方登录失败！");
        Receive("LoginResult", "False");
    }
}

void SdkCallBack::InitSDKCallback(int code, const std::string&) {
    if (code == kReady) Platform::Manager::Instance()->GetInitSDK = true;
}

void SdkCallBack::PayCallback(int code, const std::string&) {
    if (code == kPayCancelled) Receive("PayResult", "payCancel");
    if (code == kPaySucceeded) Receive("PayResult", "paySuccess");
}

void SdkCallBack::AdShowCallback(int code, const std::string&) {
    Log::Info("AdShowCallback 广告播放回调的结果是：  {}", code);
    if (code == STATUS_ERROR || code == STATUS_AD_CLOSE) Receive("HuaweiAdsClosed");
    if (code == STATUS_AD_VIDEO_REWARD) Receive("HuaweiAdsOnReward");
    if (code == STATUS_AD_VIDEO_START) Receive("HuaweiAdsShow");
}
