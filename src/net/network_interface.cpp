/*
 * Carries a connection from the connect attempt to its close. `connectTo` closes the old socket,
 * starts the new one and polls it each frame; success creates a receiver, starts it and then calls
 * back. The sender is made at the first `send`, which goes through the filter if one is set.
 * Receiver and sender find their connection through a shared link that the destructor empties.
 */
#include "net/network_interface.h"

#include "core/event_center.h"
#include "engine/io/polling.h"
#include "net/dbg.h"

namespace Torvane {

namespace {

constexpr int kSocketBufferSize = 8192;
/// For a failure that the system has no number for.
constexpr int kOtherFailure = -1;

void RaiseServerError(const std::exception& error) {
    const auto* socketError = dynamic_cast<const SocketError*>(&error);
    Guarded([&] {
        // A bad port, for example, is no `SocketError` and reaches the scripts as -1.
        Service<EventCenter>().serverErrorRetrun(socketError ? socketError->code : kOtherFailure, error.what());
    });
}

void ReportConnectError(const std::exception& error) {
    Log::Info("<color=#ff0000>[Network] TcpSocket Error =====> {}</color>", error.what());
    RaiseServerError(error);
}

/// The family of the socket and the text to connect it to. Throws when a look-up fails.
HostAddress ChooseAddress(const std::string& ip) {
    if (NetworkInterfaceBase::isIPV4(ip)) {
        Log::Info("[Network] Connnnnnnnect to IPV4 {}", ip);
    } else if (NetworkInterfaceBase::isIPV6(ip)) {
        Log::Info("[Network] Connnnnnnnect to IPV6 {}", ip);
        return {AddressFamily::InterNetworkV6, ip};
    } else if (NetworkInterfaceBase::isDomain(ip)) {
        Log::Info("[Network] Connnnnnnnect to DOMAIN {}", ip);
        // An IPv6 result is used as the address. For any other, the host name itself goes on to an
        // IPv4 socket.
        if (HostAddress first = LookUpHost(ip); first.family == AddressFamily::InterNetworkV6) return first;
    }
    return {AddressFamily::InterNetwork, ip};
}

}  // namespace

// Without an interface the part gets an empty link of its own, so `networkInterface()` need not
// test for a missing one.
ConnectionPart::ConnectionPart(const Ref<NetworkInterfaceBase>& networkInterface)
    : _networkInterface(networkInterface ? networkInterface->link_ : MakeRef<ConnectionLink>()) {}

Ref<NetworkInterfaceBase> ConnectionPart::networkInterface() const { return _networkInterface->connection; }

NetworkInterfaceBase::NetworkInterfaceBase() {
    link_->connection = this;
    reset();
}

NetworkInterfaceBase::~NetworkInterfaceBase() {
    // Has to come first: scripts may still hold a receiver or sender, which must not make a new
    // reference to an object that is being destroyed.
    link_->connection = nullptr;
    Dbg::DEBUG_MSG("[Network] NetworkInterfaceBase::~NetworkInterfaceBase(), destructed!!!");
    reset();
}

void NetworkInterfaceBase::connectTo(const std::string& ip, int port, ConnectCallback callback, UserData userData) {
    Log::Info("[Network] Connect to {}:{}", ip, port);
    Log::Info("[Network] Begin connecting to {}", ip);
    if (valid()) Dbg::DEBUG_MSG("[Network] Have already connected!");
    // Comes before the look-up, so the old connection is gone even if the look-up fails. The
    // filter stays, without its half-received frame.
    close();

    HostAddress address;
    try {
        address = ChooseAddress(ip);
    } catch (const SocketError& error) {
        Log::Info("[Network] GetHostEntry Failed: {}", error.what());
        Log::Info("[Network] TCP连接提前终止！");
        return RaiseServerError(error);
    }

    _packetSender = nullptr;
    // Each new socket may report one loss of its own.
    lossReported_ = false;
    _socket = createSocket(address.family);
    // A port out of range fails at the first poll, as any other connect that the system refuses.
    if (std::in_range<uint16_t>(port)) _socket->BeginConnect(address.text, static_cast<uint16_t>(port));
    // The attempt keeps its own socket, because `_socket` may already be that of a later attempt
    // when the poll runs.
    const Attempt attempt{_socket, address.text, port, std::move(callback), std::move(userData)};
    PollEachFrame({this, [this, attempt] { return PollConnect(attempt); }});
}

bool NetworkInterfaceBase::PollConnect(const Attempt& attempt) {
    // This is how an overtaken attempt ends in silence: a second `connectTo` has closed its
    // socket.
    if (attempt.socket->closed()) return false;
    try {
        // For port 70000 `BeginConnect` was skipped, and this raises the failure from the poll
        // instead of inside `connectTo`.
        if (!std::in_range<uint16_t>(attempt.port)) throw Error("{} is no port", attempt.port);
        if (!attempt.socket->FinishConnect()) return true;
        Complete(attempt);
    } catch (const std::exception& error) {
        ReportConnectError(error);
    }
    return false;
}

void NetworkInterfaceBase::Complete(const Attempt& attempt) {
    connected = attempt.socket->connected();
    if (connected) {
        Log::Info("[Network] tcp connect successed!");
        _packetReceiver = createPacketReceiver();
        // Receiving is started before the callback, which may already close or reset the
        // connection.
        _packetReceiver->startRecv();
    } else {
        Log::Info("[Network] tcp connect failed!");
        // Also drops the filter, before the callback hears of the failure.
        reset();
    }
    if (attempt.callback) attempt.callback(attempt.ip, attempt.port, connected, attempt.userData);
}

void NetworkInterfaceBase::reset(std::string_view /*label*/) {
    Dbg::DEBUG_MSG("NetworkInterfaceBase reset");
    _packetReceiver = nullptr;
    _packetSender = nullptr;
    if (_socket && !_socket->remoteEndPoint().empty()) {
        Dbg::DEBUG_MSG(
            fmt::format("[Network] NetworkInterfaceBase::reset(), close socket from '{}'", _socket->remoteEndPoint()));
    }
    // Must precede the release of the filter, since `close` makes it forget its partial frame, and
    // scripts may hold that filter longer.
    close();
    _filter = nullptr;
}

void NetworkInterfaceBase::close() {
    // The receiver is not told; its next poll sees the closed socket and ends by itself.
    if (_socket) _socket->Close();
    if (_filter) _filter->ForgetReceived();
    _socket = nullptr;
    connected = false;
}

bool NetworkInterfaceBase::send(MemoryStream& stream) {
    if (!valid()) throw Error("[Network] invalid socket!");
    if (!_packetSender) _packetSender = createPacketSender();
    return _filter ? _filter->send(*_packetSender, stream) : _packetSender->send(stream);
}

void NetworkInterfaceBase::process() {
    if (valid() && _packetReceiver) _packetReceiver->process();
}

void NetworkInterfaceBase::ReportLoss(const Ref<TcpSocket>& socket) {
    // The order matters: a socket closed by this side stops at the first test and does not use up
    // the flag.
    if (!socket->closed() && !std::exchange(lossReported_, true)) TvnUtils::EventFire(this);
}

Ref<TcpSocket> NetworkInterfaceTCP::createSocket(AddressFamily family) {
    Log::Info(family == AddressFamily::InterNetworkV6 ? "[Network] Create ipv6 socket!!!"
                                                      : "[Network] Create ipv4 socket!!!");
    // `noDelay` lets small messages leave at once instead of being gathered.
    return MakeRef<TcpSocket>(
        family, TcpSocket::Options{
                    .receiveBufferSize = kSocketBufferSize, .sendBufferSize = kSocketBufferSize, .noDelay = true});
}

}  // namespace Torvane
