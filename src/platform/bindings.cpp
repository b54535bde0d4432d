/*
 * Publishes the platform code to Lua under the names that scripts use. `BindPlatform` registers
 * the `PlatformBase` class with the getter for its one instance, and then the free functions of
 * `Util`. Many operations can be reached both ways, and several `Util` functions merely forward to
 * that same instance. The quoted names are the scripts' interface: renaming a C++ function leaves
 * scripts working only while its text here stays the same.
 */
#include "engine/lua/binding.h"
#include "platform/module.h"
#include "platform/platform_base.h"
#include "platform/platform_util.h"

namespace {

// `GameEventReport`, `InitSDK` and the flag `GetInitSDK` are not bound on the class. Scripts reach
// the first through `Util.EventReport`, which forwards to it.
void BindPlatformBase(Lua::State& lua) {
    using Platform::PlatformBase;
    // `TeaInit` takes this enum as its third argument, so scripts need its values by name.
    lua.Enum<eTeaDomain>("eTeaDomain");
    // The pointers name the virtual methods of the base class, so a call from a script lands in
    // whichever variant `ChosenVariant` selected, and one binding serves them all.
    lua.Class<PlatformBase>("Platform.PlatformBase")
        .Method("InstallApk", &PlatformBase::InstallApk)
        .Method("CopyToClipboard", &PlatformBase::CopyToClipboard)
        .Method("GetUID", &PlatformBase::GetUID)
        .Method("Vibrate", &PlatformBase::Vibrate)
        .Method("IniteAds", &PlatformBase::IniteAds)
        .Method("TeaInit", &PlatformBase::TeaInit)
        .Method("SetUserUniqueID", &PlatformBase::SetUserUniqueID)
        .Method("SendEvent", &PlatformBase::SendEvent)
        .Method("SetHeaderInfo", &PlatformBase::SetHeaderInfo)
        .Method("SwitchLoginAccount", &PlatformBase::SwitchLoginAccount)
        .Method("LoginSdk", &PlatformBase::LoginSdk)
        .Method("ShowAds", &PlatformBase::ShowAds)
        .Method("AutoLoginSdk", &PlatformBase::AutoLoginSdk)
        .Method("GetOnlyCode", &PlatformBase::GetOnlyCode)
        .Method("GoToGoogle", &PlatformBase::GoToGoogle)
        .Method("BindUserWithType", &PlatformBase::BindUserWithType)
        .Method("LoginByBindType", &PlatformBase::LoginByBindType)
        .Method("GetSchemeData", &PlatformBase::GetSchemeData)
        .Method("UnBindUser", &PlatformBase::UnBindUser);
    // The first read creates the platform object. With a wrong "platform" setting, the error
    // therefore appears here and not at binding time.
    lua.Namespace("Platform.Manager").StaticGetter("Instance", Platform::Manager::Instance);
}

// "OpenUrl" and "OpenURL" differ by more than their case: the second takes an optional text and
// does nothing when it is absent or empty, while the first passes on what it gets.
void BindPlatformUtil(Lua::State& lua) {
    using namespace Util;
    lua.Namespace("Util")
        .Function("CopyToClipboard", CopyToClipboard)
        .Function("GetDeviceUID", GetDeviceUID)
        .Function("GetDeviceID4TA", GetDeviceID4TA)
        .Function("Vibrate", Vibrate)
        .Function("OpenUrl", OpenUrl)
        .Function("OpenURL", OpenURL)
        .Function("CheckIdentityCard", CheckIdentityCard)
        .Function("IniteAds", IniteAds)
        .Function("ShowRewardVideo", ShowRewardVideo)
        .Function("EventReport", EventReport)
        .Function("EventDicReport", EventDicReport)
        .Function("IsAndroid", IsAndroid)
        .Function("IsIos", IsIos)
        .Function("IsEditor", IsEditor)
        .Function("GoPay", GoPay)
        .Function("GetPlatform", GetPlatform)
        .Function("GetOnlyCode", GetOnlyCode)
        .Function("SendPushNotification", SendPushNotification)
        .Function("AdvanceAds", AdvanceAds)
        .Function("GetChannelIDByPackageName", GetChannelIDByPackageName)
        .Function("GetHuaweiChannel", GetHuaweiChannel)
        .Function("ConfirmPay", ConfirmPay)
        .Function("CheckOrder", CheckOrder)
        .Function("CheckSubscriptionData", CheckSubscriptionData)
        .Function("OpenSubscriptionData", OpenSubscriptionData);
}

}  // namespace

void BindPlatform(Lua::State& lua) {
    BindPlatformBase(lua);
    BindPlatformUtil(lua);
}
