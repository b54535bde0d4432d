#pragma once

#include <set>

#include "platform/java_bridge.h"

namespace Platform {

/// Stands where the Android side would be. It is ready at once and has a clipboard and a device id,
/// but no accounts, no shop and no adverts, and answers as a phone does when those fail.
class DesktopStandIn final : public JavaBridge {
public:
    JavaValue Call(const JavaCall& call) override;

private:
    std::set<std::string, std::less<>> mentioned_;
};

}  // namespace Platform
