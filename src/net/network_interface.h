#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/io/tcp_socket.h"
#include "net/encryption_filter.h"
#include "net/packet_receiver.h"
#include "net/packet_sender.h"

namespace Torvane {

/// The connection to the game server. Everything happens on the main thread, and any callback may
/// close, reset or reconnect it. A connect or a loop that is under way keeps it alive.
class NetworkInterfaceBase : public Counted {
public:
    using UserData = std::optional<std::string>;
    using ConnectCallback = Callback<void(const std::string& ip, int port, bool success, const UserData& userData)>;

    static constexpr int TCP_PACKET_MAX = 4096;
    static constexpr int UDP_PACKET_MAX = 4096;
    static constexpr int TCP_RECEIVE_MAX = 4096;
    static constexpr int UDP_RECEIVE_MAX = 4096;
    static constexpr std::string_view UDP_HELLO = "7c1e5a90d34b48f6a2c80e17b95d6f43";
    static constexpr std::string_view UDP_HELLO_ACK = "e48b02f76a1d4c59b3e7905c2d8a1f66";

    ~NetworkInterfaceBase() override;

    /// `ip` is an IPv4 or IPv6 address, or a host name, whose look-up holds the frame. A failure raises
    /// `EventCenter.serverErrorRetrun` in place of the callback. An attempt that this side overtakes,
    /// by closing or connecting again, ends without either.
    void connectTo(const std::string& ip, int port, ConnectCallback callback, UserData userData);
    /// Closes the socket, and drops receiver, sender and filter.
    void reset(std::string_view label = {});
    /// Closes the socket and keeps the rest.
    void close();
    bool valid() const { return _socket && _socket->connected(); }

    /// Throws when the connection is not valid. False when the bytes do not fit.
    bool send(MemoryStream& stream);
    void process();

    Ref<TcpSocket> sock() const { return _socket; }
    Ref<PacketReceiverBase> packetReceiver() const { return _packetReceiver; }
    Ref<PacketSenderBase> PacketSender() const { return _packetSender; }
    Ref<EncryptionFilter> fileter() const { return _filter; }
    void setFilter(Ref<EncryptionFilter> filter) { _filter = std::move(filter); }

    /// Tells the scripts, once for a socket, and not when this side has closed it.
    void ReportLoss(const Ref<TcpSocket>& socket);

    static bool isMatchReg(const std::string& expression, const std::string& str);
    static bool isIPV4(const std::string& str);
    static bool isIPV6(const std::string& str);
    static bool isDomain(const std::string& str);

    bool connected = false;

protected:
    NetworkInterfaceBase();

    virtual Ref<PacketReceiverBase> createPacketReceiver() = 0;
    virtual Ref<PacketSenderBase> createPacketSender() = 0;
    virtual Ref<TcpSocket> createSocket(AddressFamily family) = 0;

private:
    friend class ConnectionPart;

    struct Attempt {
        Ref<TcpSocket> socket;
        std::string ip;
        int port;
        ConnectCallback callback;
        UserData userData;
    };

    /// False once the attempt has ended.
    bool PollConnect(const Attempt& attempt);
    void Complete(const Attempt& attempt);

    Ref<ConnectionLink> link_ = MakeRef<ConnectionLink>();
    Ref<TcpSocket> _socket;
    Ref<PacketReceiverBase> _packetReceiver;
    Ref<PacketSenderBase> _packetSender;
    Ref<EncryptionFilter> _filter;
    bool lossReported_ = false;
};

class NetworkInterfaceTCP final : public NetworkInterfaceBase {
private:
    Ref<PacketReceiverBase> createPacketReceiver() override { return MakeRef<PacketReceiverTCP>(this); }
    Ref<PacketSenderBase> createPacketSender() override { return MakeRef<PacketSenderTCP>(this); }
    Ref<TcpSocket> createSocket(AddressFamily family) override;
};

}  // namespace Torvane
