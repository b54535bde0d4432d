#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/callback.h"

/// The members of the scripts' toolbox that reach the phone.
namespace Util {

void CopyToClipboard(const std::string& mes);
std::string GetDeviceUID();
/// What analytics events carry as "deviceId".
std::string GetDeviceID4TA();
std::string GetOnlyCode();
void Vibrate(int millsecond);
void OpenUrl(const std::string& www);
/// The same, but none and the empty text open nothing.
void OpenURL(const std::optional<std::string>& str);
void SendPushNotification(const std::string& type, const std::string& title, const std::string& desc, int delayInSec);

/// Real-name verification. It holds the frame until the service has answered, and gives `resultFun`
/// the answer whatever its status. Throws when no answer comes.
void CheckIdentityCard(const std::string& appcode, const std::string& name, const std::string& id,
                       const Callback<void(const std::string&)>& resultFun);

void IniteAds();
void ShowRewardVideo(const std::string& adsGroup, const std::string& sceneId);
inline void AdvanceAds(const std::string& /*adsId*/) {}

void EventReport(const std::string& mainKey, const std::string& eventKey, const std::string& eventValue);
/// `val` holds keys and values in turn. It throws for a repeated key, and sends nothing.
void EventDicReport(const std::string& mainKey, const std::vector<std::string>& val);

/// False only for the desktop variant.
bool IsAndroid();
inline bool IsIos() { return false; }
inline bool IsEditor() { return false; }
/// "android", or "desktop" for that variant.
std::string GetPlatform();
/// Empty for a package that no store knows.
std::string GetChannelIDByPackageName();
bool GetHuaweiChannel();

void GoPay(const std::string& str);
// These act on the Huawei channel only.
void ConfirmPay(const std::string& str);
void CheckOrder();
void CheckSubscriptionData();
void OpenSubscriptionData();

}  // namespace Util
