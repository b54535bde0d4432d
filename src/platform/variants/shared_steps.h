#pragma once

#include <string>

#include "engine/base/log.h"
#include "platform/java_bridge.h"

namespace Platform {

/// Runs `work`; a failure is an error line of `prefix` and its message. True when it ran to its end.
template <class Work>
bool LoggingFailure(std::string_view prefix, Work work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Log::Error("{}{}", prefix, error.what());
        return false;
    }
}

/// The id that the Java method gives or, when it gives none, one that is made once and stored.
std::string PhoneDeviceId(JavaTarget source, std::string_view method);
/// A decimal id that is made once and stored.
std::string DesktopDeviceId();
/// Hands an event to the analytics service. A failure is logged.
void TrackEvent(const std::string& key, const std::string& args);

}  // namespace Platform
