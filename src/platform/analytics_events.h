#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The program's own analytics events. The catalogue knows each one's keys, their order, and the values
/// that come from the device and the build; a sender gives only the rest:
///
///     AnalyticsEvents::Send("checkVersionURLResult", {{"url", url}, {"code", std::to_string(code)}});
namespace AnalyticsEvents {

/// A value that is given wins over the one that the catalogue knows.
using Values = std::vector<std::pair<std::string_view, std::string>>;

/// The event's properties as a JSON text. Throws for an event that is not in the catalogue, and for a missing value.
std::string Compose(std::string_view event, const Values& values = {});
/// Through `SendEvent` of the platform.
void Send(std::string_view event, const Values& values = {});
/// Makes "mainVersion", "subVersion" and "deviceId", as they are now, properties of every later event.
void AttachVersions();

}  // namespace AnalyticsEvents
