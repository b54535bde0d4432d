#include "engine/io/tcp_socket.h"

#include <fcntl.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <sstream>

#include "engine/base/text.h"

using asio::ip::tcp;

namespace {

void Check(const asio::error_code& error) {
    if (error) throw SocketError(error.value(), error.message());
}

/// The resolver would take the empty name for this machine, and cut a name at a zero byte.
bool CanBeHost(std::string_view name) { return !name.empty() && name.find('\0') == name.npos; }

}  // namespace

/// The handlers run only inside `FinishConnect`, and are dropped with the context.
struct TcpSocket::Open {
    Open(tcp protocol, Options options) : protocol(protocol), options(options) {}

    asio::error_code MakeSocket() {
        asio::error_code error;
        socket.close(error);
        socket.open(protocol, error);
        if (!error) fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
        if (!error) socket.set_option(tcp::socket::receive_buffer_size(options.receiveBufferSize), error);
        if (!error) socket.set_option(tcp::socket::send_buffer_size(options.sendBufferSize), error);
        if (!error) socket.set_option(tcp::no_delay(options.noDelay), error);
        if (!error) socket.non_blocking(true, error);
        return error;
    }

    void Try(size_t candidate) {
        if (const asio::error_code error = MakeSocket()) {
            outcome = error;
            return;
        }
        socket.async_connect(candidates[candidate], [this, next = candidate + 1](asio::error_code error) {
            if (error && next < candidates.size()) return Try(next);
            outcome = error;
        });
    }

    tcp protocol;
    Options options;
    asio::io_context context{1};
    tcp::socket socket{context};
    tcp::resolver resolver{context};
    std::vector<tcp::endpoint> candidates;
    std::optional<asio::error_code> outcome;
};

HostAddress LookUpHost(const std::string& name) {
    if (!CanBeHost(name)) Check(asio::error::host_not_found);
    asio::io_context context;
    asio::error_code error;
    const auto answer = tcp::resolver(context).resolve(name, "", tcp::resolver::flags(), error);
    Check(error);
    if (answer.empty()) Check(asio::error::host_not_found);
    const asio::ip::address first = answer.begin()->endpoint().address();
    return {first.is_v6() ? AddressFamily::InterNetworkV6 : AddressFamily::InterNetwork, first.to_string()};
}

TcpSocket::TcpSocket(AddressFamily family, Options options)
    : open_(std::make_unique<Open>(family == AddressFamily::InterNetworkV6 ? tcp::v6() : tcp::v4(), options)) {}

TcpSocket::~TcpSocket() = default;

TcpSocket::Open& TcpSocket::open() const {
    if (!open_) Check(asio::error::bad_descriptor);
    return *open_;
}

void TcpSocket::BeginConnect(const std::string& host, uint16_t port) {
    Open& state = open();
    const std::string name(Trim(host));
    if (!CanBeHost(name)) {
        state.outcome = asio::error::host_not_found;
        return;
    }

    asio::error_code notNumeric;
    const asio::ip::address address = asio::ip::make_address(name, notNumeric);
    if (!notNumeric) {
        state.candidates = {{address, port}};
        return state.Try(0);
    }
    state.resolver.async_resolve(state.protocol, name, std::to_string(port), tcp::resolver::numeric_service,
                                 [&state](asio::error_code error, const tcp::resolver::results_type& answer) {
                                     state.candidates.assign(answer.begin(), answer.end());
                                     if (!state.candidates.empty()) return state.Try(0);
                                     state.outcome = error ? error : asio::error::host_not_found;
                                 });
}

bool TcpSocket::FinishConnect() {
    Open& state = open();
    state.context.poll();
    if (!state.outcome) return false;
    Check(*state.outcome);

    asio::error_code alreadyGone;
    const tcp::endpoint peer = state.socket.remote_endpoint(alreadyGone);
    connected_ = !alreadyGone;
    if (connected_) remoteEndPoint_ = (std::ostringstream() << peer).str();
    return true;
}

std::optional<size_t> TcpSocket::Receive(std::span<uint8_t> room) {
    asio::error_code error;
    const size_t count = open().socket.read_some(asio::buffer(room.data(), room.size()), error);
    if (error == asio::error::would_block) return std::nullopt;
    if (error == asio::error::eof) return 0;
    if (error) connected_ = false;
    Check(error);
    return count;
}

size_t TcpSocket::Send(ByteView bytes) {
    asio::error_code error;
    const size_t count = open().socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    if (error == asio::error::would_block) return 0;
    if (error) connected_ = false;
    Check(error);
    return count;
}

void TcpSocket::Close() {
    connected_ = false;
    open_.reset();
}
