#pragma once

#include <string>

#include "engine/base/json.h"

/// Analytics events, one JSON object a line in "analytics.jsonl" of the writable folder. Nothing is sent anywhere.
namespace Analytics {

/// `properties` is an object; its members win over the common ones. Throws when the file cannot be written.
void Track(const std::string& event, const Json& properties);

/// Later events carry the account, until `Logout`.
void Login(std::string account);
void Logout();
/// The next event of that name carries the real seconds since this call, as "duration".
void TimeEvent(const std::string& event);
/// Adds properties to every later event.
void SetCommonProperties(const Json::Members& properties);

/// Records "app_install" once for an installation, "app_crash" when the last run crashed, and
/// "app_start" and "app_end" as the application comes and goes.
void EnableAutoTrack();
/// Once the NTP server has answered, events are stamped by its clock. It does not wait, and the empty
/// address asks nobody.
void CalibrateTime(const std::string& timeServer);

}  // namespace Analytics
