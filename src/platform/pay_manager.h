#pragma once

#include "engine/base/logging_failure.h"
#include "engine/base/service.h"
#include "platform/java_bridge.h"

/// Asks the Android side for purchases. The outcomes come later, as messages to `SdkCallBack`.
class PayManager {
public:
    static PayManager& Instance() { return Service<PayManager>(); }

    /// Alone among these, it lets a failure reach its caller.
    void AndroidPay(const std::string& str) const { Platform::kActivity.Call("GoPay", str); }
    void ConfirmPay(const std::string& str) const { CallHuawei("ConfirmPay", str); }
    /// Looks for orders that are still to be delivered.
    void CheckOrder() const { CallHuawei("CheckOrder"); }
    void CheckSubscriptionData() const { CallHuawei("GetSubscriptionData"); }
    void OpenSubscriptionData() const { CallHuawei("OpenSubscroption"); }

private:
    template <class... Args>
    static void CallHuawei(std::string_view method, const Args&... arguments) {
        LoggingFailure("HuaweiPay: ", [&] { Platform::kActivity.Call(method, arguments...); });
    }
};
