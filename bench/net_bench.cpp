/*
 * Times the packet cipher against OpenSSL's, and the way of received bytes from a loopback socket
 * into a script. Both ciphers encrypt 4,096 bytes in place under the same key. The macro must
 * stand before OpenSSL's header, which otherwise marks the Blowfish functions as deprecated.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include "bench.h"
#include "net/blowfish.h"
#include "support/tcp_peer.h"

namespace {

constexpr size_t kMessageSize = 4096;
constexpr std::string_view kKey = "0123456789abcdef";

void CipherOpenSsl(benchmark::State& state) {
    BF_KEY key;
    BF_set_key(&key, kKey.size(), AsBytes(kKey).data());
    std::vector<uint8_t> bytes(kMessageSize, 7);
    Measure(state, [&] {
        // The function takes one block of 8 bytes at a time, so a pass makes 512 calls.
        for (size_t i = 0; i < bytes.size(); i += BF_BLOCK) BF_ecb_encrypt(&bytes[i], &bytes[i], &key, BF_ENCRYPT);
    });
}

void CipherOurs(benchmark::State& state) {
    const Torvane::Blowfish blowfish(AsBytes(kKey));
    std::vector<uint8_t> bytes(kMessageSize, 7);
    Measure(state, [&] { blowfish.encipher(bytes); });
}

/// Each pass is a frame in which sixteen rings' worth of bytes arrive and reach a script.
void ReceiveToScripts(benchmark::State& state) {
    TestWorld world;
    TcpPeer peer;
    world.Script(fmt::format(R"(
        total, connection = 0, Torvane.NetworkInterfaceTCP.New()
        TorvaneLua = {{ MessageReader = {{ process = function(_, _, length) total = total + length end }} }}
        connection:connectTo("127.0.0.1", {})
    )",
                             peer.port()));
    // The system completes a loopback connection while it waits in the listening queue, so the
    // client can be connected before the peer accepts.
    world.StepUntil([&] { return world.Script<bool>("return connection.connected"); });
    peer.Accept();
    const std::string burst(16 * kMessageSize, 'x');
    Measure(state, [&] {
        peer.Send(burst);
        world.Step();
    });
    // The script's total divided by the passes. A value below the 65,536 bytes sent in each shows
    // that reading falls behind sending.
    state.counters["bytesPerFrame"] = {world.Script<double>("return total"), benchmark::Counter::kAvgIterations};
}

BENCHMARK(CipherOpenSsl);
BENCHMARK(CipherOurs);
BENCHMARK(ReceiveToScripts);

const Goal kCipher("the packet cipher, against OpenSSL's", "CipherOurs", "CipherOpenSsl", 1.25);

}  // namespace
