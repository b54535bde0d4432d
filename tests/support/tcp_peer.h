#pragma once

#include <string>
#include <string_view>

/// The server's end of a connection, on a free loopback port, driven by the test's own thread.
class TcpPeer {
public:
    /// Throws when the machine does not have that address.
    explicit TcpPeer(const std::string& address = "127.0.0.1");
    TcpPeer(const TcpPeer&) = delete;
    ~TcpPeer();

    int port() const { return port_; }

    /// Takes a client that has connected, in place of the one before.
    void Accept();
    void Send(std::string_view bytes) const;
    /// What has arrived, without waiting.
    std::string Receive() const;
    void Close();
    /// Closes with a reset, as a server that has died does.
    void Vanish();

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};
