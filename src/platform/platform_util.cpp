/*
 * Offers the platform's services as free functions. Many forward to the platform object, payments
 * go to `PayManager`, and the rest use the engine directly for links, notifications, the identity
 * check and the log. Order confirmation and subscriptions additionally pass through
 * `OnHuaweiChannel`, which can stop them after logging.
 */
#include "platform/platform_util.h"

#include <set>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/device/desktop.h"
#include "engine/device/device.h"
#include "engine/device/notifications.h"
#include "engine/io/http.h"
#include "engine/scene/application.h"
#include "platform/pay_manager.h"
#include "platform/platform_base.h"

using Platform::Manager::Instance;

namespace {

// Fixed at build time and independent of the "platform" setting: choosing the huawei variant does
// not change it. While it is false, the functions behind `OnHuaweiChannel` log their line and go
// no further.
constexpr bool kHuaweiChannel = false;
constexpr double kIdentityCheckTimeout = 15;

// Whole names are compared, so the package ending in ".huawei" does not match the shorter one
// above it.
constexpr std::pair<std::string_view, std::string_view> kChannelsByPackage[] = {
    {"com.cobaltine.zovivi.vortmarkqrlx", "gp_global_1"},
    {"com.cobaltine.zovivi.vortmarkqrlx.huawei", "Huawei"},
    {"com.cobaltine.app.qtpxa", "AppStore"},
};

/// Logs the line, then tells whether to go on.
bool OnHuaweiChannel(std::string_view line) {
    Log::Info(line);
    return Util::GetHuaweiChannel();
}

}  // namespace

void Util::CopyToClipboard(const std::string& mes) { Instance()->CopyToClipboard(mes); }

std::string Util::GetDeviceUID() { return Instance()->GetUID(); }

// Reads the engine's identifier directly, where `GetDeviceUID` asks the platform object. The two
// need not agree, and analytics uses this one.
std::string Util::GetDeviceID4TA() { return Device::UniqueIdentifier(); }

std::string Util::GetOnlyCode() { return Instance()->GetOnlyCode(); }

void Util::Vibrate(int millsecond) { Instance()->Vibrate(millsecond); }

void Util::OpenUrl(const std::string& www) { OpenAddress(www); }

void Util::OpenURL(const std::optional<std::string>& str) {
    if (str && !str->empty()) OpenAddress(*str);
}

void Util::SendPushNotification(const std::string& type, const std::string& title, const std::string& desc,
                                int delayInSec) {
    // The type gets a prefix: "daily" is passed on as "PUSH_daily".
    Notifications::Schedule({title, desc, delayInSec, "push_icon_small", "push_icon_large", "PUSH_" + type});
}

void Util::CheckIdentityCard(const std::string& appcode, const std::string& name, const std::string& id,
                             const Callback<void(const std::string&)>& resultFun) {
    const std::string service = Settings::Text("identityCheckUrl");
    // The request carries a person's name and identity number along with the access code, so an
    // address without HTTPS is refused before anything is sent. Lower case serves only the
    // comparison; the request uses the setting as written.
    if (!ToLower(service).starts_with("https://")) {
        throw Error("the setting \"identityCheckUrl\" must be an HTTPS address");
    }

    // Both fields are percent-encoded because the body is a form: a bare "&" in a name would start
    // a new field, while "%26" stays part of the value.
    const Ref<HttpRequest> request = HttpRequest::Send({
        .url = service + "/eid/check",
        .method = HttpMethod::Post,
        .headers = {{"Authorization", "APPCODE " + appcode},
                    {"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"}},
        .body = fmt::format("idcard={}&name={}", PercentEncode(id), PercentEncode(name)),
        .timeout = kIdentityCheckTimeout,
    });
    // The outcome is awaited here, so `resultFun` runs before this function returns, and a request
    // without an answer is bounded by the timeout of 15 seconds.
    request->Wait();
    // A network error throws and `resultFun` is not called. Otherwise it receives the answer's
    // text unexamined, and judging the content is left to the callback.
    if (request->isNetworkError()) throw Error("the verification service did not answer: {}", request->error());
    if (resultFun) resultFun(std::string(request->text()));
}

void Util::IniteAds() { Instance()->IniteAds(); }

void Util::ShowRewardVideo(const std::string& adsGroup, const std::string& sceneId) {
    Instance()->ShowAds(adsGroup, sceneId);
}

void Util::EventReport(const std::string& mainKey, const std::string& eventKey, const std::string& eventValue) {
    Instance()->GameEventReport(mainKey, eventKey, eventValue);
}

void Util::EventDicReport(const std::string& /*mainKey*/, const std::vector<std::string>& val) {
    std::set<std::string_view> keys;
    for (size_t i = 0; i < val.size(); i += 2) {
        if (!keys.insert(val[i]).second) throw Error("the key \"{}\" is given twice", val[i]);
    }
}

// The huawei variant counts as Android too, so `GetPlatform` answers "android" for both and
// "desktop" only for the third.
bool Util::IsAndroid() { return Platform::ChosenVariant() != Platform::Variant::Desktop; }

std::string Util::GetPlatform() { return IsAndroid() ? "android" : "desktop"; }

std::string Util::GetChannelIDByPackageName() {
    const std::string packageName = Settings::Text("packageName");
    for (const auto& [package, channel] : kChannelsByPackage) {
        if (package == packageName) return std::string(channel);
    }
    // An unlisted package gives an empty text instead of an error, so callers must expect one.
    return {};
}

bool Util::GetHuaweiChannel() {
    Log::Info("华为: {}", kHuaweiChannel ? "True" : "False");
    return kHuaweiChannel;
}

void Util::GoPay(const std::string& str) {
    Log::Info("准备拉起支付");
    // There is no channel check on this path, and a failing bridge call reaches the script, unlike
    // the four functions below, whose failures `PayManager` logs.
    PayManager::Instance().AndroidPay(str);
}

void Util::ConfirmPay(const std::string& str) {
    if (OnHuaweiChannel("确认订单 --目前仅限于华为")) PayManager::Instance().ConfirmPay(str);
}

void Util::CheckOrder() {
    if (OnHuaweiChannel("检查是否需要补单,仅限华为")) PayManager::Instance().CheckOrder();
}

void Util::CheckSubscriptionData() {
    if (OnHuaweiChannel("检查周卡,仅限华为")) PayManager::Instance().CheckSubscriptionData();
}

void Util::OpenSubscriptionData() {
    if (OnHuaweiChannel("编辑订阅页面,仅限华为")) PayManager::Instance().OpenSubscriptionData();
}
