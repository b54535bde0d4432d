/*
 * Plays the server side of a TCP connection with one listener and at most one client at a time.
 * `Accept` must come before sending or receiving. `Send` and `Receive` do not block, since the
 * thread that calls them may also have to run the other end.
 */
#include "support/tcp_peer.h"

#include <netdb.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include "engine/base/error.h"

TcpPeer::TcpPeer(const std::string& address) {
    const addrinfo hints{.ai_flags = AI_NUMERICHOST, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    // Port 0 lets the system choose a free one. Only numeric addresses are taken, so no name
    // lookup happens.
    if (getaddrinfo(address.c_str(), "0", &hints, &found) != 0) throw Error("{} is no address", address);
    const ScopeExit cleanUp([&] { freeaddrinfo(found); });
    listener_ = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(listener_, found->ai_addr, found->ai_addrlen) != 0 || listen(listener_, 8) != 0) {
        // The destructor does not run when the constructor throws.
        close(listener_);
        throw Error("cannot listen on {}", address);
    }
    // The port lies at the same place in both families' addresses.
    getsockname(listener_, found->ai_addr, &found->ai_addrlen);
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_port);
}

TcpPeer::~TcpPeer() {
    Close();
    close(listener_);
}

void TcpPeer::Accept() {
    Close();
    // Waits when no client has connected yet; one that has is already queued at the listener.
    client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    const int on = 1;
    // Asks for a send buffer of 1 MiB, so that `Send` can hand over large blocks before the client
    // reads them.
    const int room = 1 << 20;
    setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(client_, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
}

void TcpPeer::Send(std::string_view bytes) const {
    // A partial send counts as a failure too. `MSG_NOSIGNAL` turns a broken connection into an
    // error instead of a SIGPIPE that would end the test.
    if (send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != std::ssize(bytes)) {
        throw Error("the peer could not send {} bytes at once", bytes.size());
    }
}

std::string TcpPeer::Receive() const {
    std::string bytes;
    char block[4096];
    // Stops both when nothing more has arrived and when the client has closed, so the result does
    // not tell these apart.
    for (ssize_t count; (count = recv(client_, block, sizeof block, MSG_DONTWAIT)) > 0;) bytes.append(block, count);
    return bytes;
}

void TcpPeer::Close() {
    // Resetting to -1 makes a second call harmless, as after `Vanish` and then the destructor.
    if (client_ >= 0) close(std::exchange(client_, -1));
}

void TcpPeer::Vanish() {
    // Lingering for zero seconds makes `close` drop unsent data and send a reset.
    const linger atOnce{.l_onoff = 1, .l_linger = 0};
    setsockopt(client_, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    Close();
}
