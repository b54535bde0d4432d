/*
 * Holds the one bridge that calls to Android go through, and unpacks the values it returns. The
 * slot is made at first use, by `Current` or `Install`, and that also opens the SDK messages, so
 * they are open before the first call can post an answer.
 */
#include "platform/java_bridge.h"

#include "engine/base/error.h"
#include "engine/base/service.h"
#include "platform/desktop_stand_in.h"
#include "platform/sdk_messages.h"

namespace Platform {

namespace {

struct BridgeSlot {
    BridgeSlot() { OpenSdkMessages(); }

    std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopStandIn>();
};

}  // namespace

JavaBridge& JavaBridge::Current() { return *Service<BridgeSlot>().bridge; }

// The former bridge is destroyed here, so a reference kept from `Current` must not outlive an
// `Install`.
void JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) { Service<BridgeSlot>().bridge = std::move(bridge); }

std::string TextOf(JavaValue result) {
    if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
    if (std::holds_alternative<std::monostate>(result)) return {};
    throw Error("the Java method did not return a string");
}

bool BoolOf(const JavaValue& result) {
    if (const bool* truth = std::get_if<bool>(&result)) return *truth;
    throw Error("the Java method did not return a boolean");
}

}  // namespace Platform
