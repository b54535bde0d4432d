#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/error.h"

enum class AddressFamily { InterNetwork, InterNetworkV6 };

/// A failure of the network, with the system's number for it.
class SocketError : public Error {
public:
    SocketError(int code, const std::string& message) : Error(message), code(code) {}

    int code;
};

struct HostAddress {
    AddressFamily family;
    std::string text;
};

/// The first address of a host. It blocks, and throws a `SocketError` when there is none.
HostAddress LookUpHost(const std::string& name);

/// A stream socket none of whose calls blocks, calls back or raises a signal: the frame polls it.
/// Failures are thrown as `SocketError`.
class TcpSocket final : public Counted {
public:
    struct Options {
        int receiveBufferSize = 0;
        int sendBufferSize = 0;
        bool noDelay = false;
    };

    TcpSocket(AddressFamily family, Options options);
    ~TcpSocket() override;

    /// `host` is an address or a name; each of a name's addresses in this family is tried in turn.
    void BeginConnect(const std::string& host, uint16_t port);
    /// False while the connect goes on. Every failure of it is thrown here.
    bool FinishConnect();

    /// How many bytes were taken in: 0 once the peer has closed, none while nothing has arrived.
    std::optional<size_t> Receive(std::span<uint8_t> room);
    /// How many bytes the system took, which may be none of them.
    size_t Send(ByteView bytes);
    void Close();

    /// From a connect that succeeded until an error or `Close`.
    bool connected() const { return connected_; }
    /// This side has closed it.
    bool closed() const { return !open_; }
    /// As "address:port"; empty when it never connected.
    const std::string& remoteEndPoint() const { return remoteEndPoint_; }

private:
    struct Open;

    Open& open() const;

    std::unique_ptr<Open> open_;
    std::string remoteEndPoint_;
    bool connected_ = false;
};
