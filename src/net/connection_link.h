#pragma once

#include "engine/base/ref.h"

namespace Torvane {

class NetworkInterfaceBase;

/// The way back from a receiver or a sender to the connection that owns it. Scripts may keep either
/// longer than the connection, which empties the link as it goes.
struct ConnectionLink final : Counted {
    NetworkInterfaceBase* connection = nullptr;
};

/// What receivers and senders have in common.
class ConnectionPart : public Counted {
public:
    /// None once the connection is gone.
    Ref<NetworkInterfaceBase> networkInterface() const;

protected:
    explicit ConnectionPart(const Ref<NetworkInterfaceBase>& networkInterface);

private:
    Ref<ConnectionLink> _networkInterface;
};

}  // namespace Torvane
