#pragma once

#include <string>

#include "platform/java_bridge.h"

namespace Platform {

/// The id that the Java method gives or, when it gives none, one that is made once and stored.
std::string PhoneDeviceId(JavaTarget source, std::string_view method);
/// A decimal id that is made once and stored.
std::string DesktopDeviceId();
/// Hands an event to the analytics service. A failure is logged.
void TrackEvent(const std::string& key, const std::string& args);

}  // namespace Platform
