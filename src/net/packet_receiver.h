#pragma once

#include <string>

#include "engine/io/tcp_socket.h"
#include "net/connection_link.h"
#include "net/message_reader.h"

namespace Torvane {

class PacketReceiverBase : public ConnectionPart {
public:
    /// Hands on what has been received and not yet handed on.
    virtual void process() = 0;
    virtual void startRecv() { _asyncReceive(); }

protected:
    using ConnectionPart::ConnectionPart;

    virtual void _asyncReceive() = 0;

    Ref<MessageReaderBase> _messageReader;
};

/// Receives into a ring, and hands each range on in place as soon as it has arrived.
class PacketReceiverTCP final : public PacketReceiverBase {
public:
    explicit PacketReceiverTCP(const Ref<NetworkInterfaceBase>& networkInterface);
    ~PacketReceiverTCP() override;

    void process() override;

private:
    static constexpr int kRingSize = 4096;

    /// What the loop does after a step.
    enum class Next { Continue, WaitAFrame, End, EndWithLoss };

    /// Starts the loop, unless it runs already.
    void _asyncReceive() override;
    /// One frame of the loop. False when it has ended.
    bool Poll(NetworkInterfaceBase& connection);
    Next ReceiveOnce();
    Next WaitForSpace();
    /// The room in one piece at `_wpos`, which wraps when it has reached the end.
    int _free();
    void HandOver(int start, int length);

    Ref<Bytes> _buffer = MakeRef<Bytes>(kRingSize);
    std::string _remoteEndPointStr;
    int _wpos = 0;
    int _rpos = 0;
    Ref<TcpSocket> socket_;
    int retries_ = 0;
    double retryTime_ = 0;
    bool receiving_ = false;
    bool handingOver_ = false;
};

}  // namespace Torvane
