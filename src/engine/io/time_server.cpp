#include "engine/io/time_server.h"

#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <cmath>

#include "engine/io/crypto.h"
#include "engine/io/jobs.h"

using asio::ip::udp;

namespace {

using Packet = std::array<uint8_t, 48>;

constexpr uint8_t kVersion4Client = 0x23;
constexpr int kServerMode = 4;
// Where a packet's time stamps lie.
constexpr size_t kOrigin = 24;
constexpr size_t kReceived = 32;
constexpr size_t kTransmitted = 40;
constexpr size_t kStampSize = 8;

/// Seconds since 1900, as the protocol counts them.
double WallClock() {
    constexpr double kUnixEpoch = 2'208'988'800;
    return kUnixEpoch + std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// How far a stamp is ahead of `moment`. Stamps start again every 136 years, so the nearest reading counts.
double Lead(const Packet& packet, size_t stamp, double moment) {
    constexpr double kEra = 0x1p32;
    uint64_t bits = 0;
    for (size_t i = 0; i < kStampSize; ++i) bits = bits << 8 | packet[stamp + i];
    return std::remainder(static_cast<double>(bits) / kEra - moment, kEra);
}

udp::endpoint Resolve(asio::io_context& context, const std::string& address) {
    const size_t colon = std::ranges::count(address, ':') == 1 ? address.find(':') : address.npos;
    const std::string port = colon == address.npos ? "123" : address.substr(colon + 1);
    return *udp::resolver(context).resolve(address.substr(0, colon), port, udp::resolver::numeric_service).begin();
}

}  // namespace

double AskTimeServer(const std::string& address) {
    constexpr std::chrono::milliseconds kSlice{20};
    constexpr int kSlices = 150;

    // The server echoes this stamp, so a random one tells its answer from a forged one.
    Packet question{kVersion4Client};
    const auto nonce = std::span(question).subspan(kTransmitted);
    FillWithStrongRandom(nonce);

    Packet answer{};
    size_t length = 0;
    asio::io_context context;
    udp::socket socket(context);
    socket.connect(Resolve(context, address));
    const double sentAt = WallClock();
    socket.send(asio::buffer(question));
    socket.async_receive(asio::buffer(answer), [&](asio::error_code, size_t count) { length = count; });
    for (int i = 0; i < kSlices && !context.stopped() && !Job::ShouldStop(); ++i) context.run_for(kSlice);

    const bool synchronised = answer[0] >> 6 != 3 && answer[1] != 0;
    if (length != answer.size() || (answer[0] & 7) != kServerMode || !synchronised ||
        !std::ranges::equal(nonce, std::span(answer).subspan(kOrigin, kStampSize))) {
        throw Error("no usable answer came from {}", address);
    }
    return (Lead(answer, kReceived, sentAt) + Lead(answer, kTransmitted, WallClock())) / 2;
}
