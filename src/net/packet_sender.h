#pragma once

#include <array>

#include "net/connection_link.h"
#include "net/memory_stream.h"

class TcpSocket;

namespace Torvane {

class PacketSenderBase : public ConnectionPart {
public:
    /// Queues the stream's unread bytes and leaves its positions alone. False when they do not fit.
    virtual bool send(MemoryStream& stream) = 0;

protected:
    using ConnectionPart::ConnectionPart;

    virtual void _asyncSend() = 0;
};

/// Hands bytes to the socket at once; what it does not take waits in a ring for the next frames.
class PacketSenderTCP final : public PacketSenderBase {
public:
    explicit PacketSenderTCP(const Ref<NetworkInterfaceBase>& networkInterface) : PacketSenderBase(networkInterface) {}
    ~PacketSenderTCP() override;

    bool send(MemoryStream& stream) override;

private:
    static constexpr int64_t kRingSize = 4096;

    enum class Progress { Finished, Waiting, Failed };

    void _asyncSend() override;
    Progress Flush(TcpSocket& socket);

    std::array<uint8_t, kRingSize> _buffer{};
    // Running totals of the bytes written and sent.
    int64_t _wpos = 0;
    int64_t _spos = 0;
    /// It stays set after a failure, so that this sender starts no further loop.
    bool _sending = false;
};

}  // namespace Torvane
