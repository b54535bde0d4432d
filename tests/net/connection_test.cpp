/*
 * Drives the script-facing TCP interface against a real local socket. Lua globals record what
 * arrives: received bytes, connects, losses and errors; the C++ side steps frames until a Lua
 * condition holds and then compares. A test first connects, then may install a filter, and only
 * then exchanges data, since both ends must agree on the key. The later tests call back into the
 * interface from its own callbacks, where its state is most fragile.
 */
#include "core/game_main.h"
#include "engine/base/text.h"
#include "net/network_interface.h"
#include "server_cipher.h"
#include "support/game_test.h"
#include "support/tcp_peer.h"

namespace {

using Connection = Torvane::NetworkInterfaceBase;

class ConnectionTest : public GameTest {
protected:
    void SetUp() override {
        // The reader notes the bytes before it calls the optional onBytes hook, so a hook that
        // raises or closes the connection still leaves its message in got. The connect callback
        // checks its own arguments, and a failed check there surfaces as an error event.
        Script(R"(
            c, got, losses, connects, errors = Torvane.NetworkInterfaceTCP.New(), {}, 0, 0, 0
            TorvaneLua = { MessageReader = { process = function(bytes, offset, length)
                got[#got + 1] = bytes:ToString(offset, length)
                if onBytes then onBytes() end
            end } }
            TvnManager = { EventDispatch = function(lost) assert(lost == c); losses = losses + 1 end }
            EventCenter.serverErrorRetrun = function(code, message) errors, lastCode = errors + 1, code end
            function Connect(address, port)
                c:connectTo(address, port, function(ip, usedPort, success, data)
                    assert(usedPort == port and success and data == "data" and c.connected and c:valid())
                    connects, usedAddress = connects + 1, ip
                end, "data")
            end
            function Send(text)
                local stream = Torvane.MemoryStream.New()
                stream:append(text, 0, #text)
                return c:send(stream)
            end
        )");
        lua().globals().Set("port", peer.port());
    }

    // The condition is a Lua expression, evaluated again until it is true.
    void Await(const std::string& condition) {
        StepUntil([&] { return Script<bool>("return " + condition); });
    }

    void Connect(TcpPeer& server, const std::string& address = "127.0.0.1") {
        // The counter is cleared first, because the wait below looks for exactly one connect, also
        // when a test connects several times.
        Script(fmt::format("connects = 0; Connect('{}', {})", address, server.port()));
        Await("connects == 1");
        server.Accept();
    }

    ServerCipher Encrypt() {
        // The filter makes its own key, which is read back so that the server's side uses the same
        // one. Call this after connecting and before sending.
        return ServerCipher(
            Script<std::string>("c:setFilter(Torvane.BlowfishFilter.New()); return c:fileter():key():ToString()"));
    }

    std::string ReceiveAtPeer(TcpPeer& server, size_t count) {
        std::string bytes;
        // TCP may deliver the bytes in several pieces, so they are gathered until there are
        // enough. The result can be longer than count.
        StepUntil([&] { return (bytes += server.Receive()).size() >= count; });
        return bytes;
    }

    void Echo(TcpPeer& server, const std::string& address) {
        Connect(server, address);
        // An empty send must succeed and add nothing, so the peer sees just the four bytes of the
        // second one. No filter may be installed here, as the peer compares plain text.
        Script("got = {}; assert(Send('') and Send('ping'))");
        EXPECT_EQ(ReceiveAtPeer(server, 4), "ping");
        server.Send("pong");
        Await("got[1] == 'pong'");
        EXPECT_EQ(Script<std::string>("return usedAddress"), address);
    }

    static std::string Pattern(size_t size) {
        // The period of 251 does not divide the ring's 4096, so a chunk that is repeated or
        // shifted by the ring's size changes the text.
        std::string bytes;
        while (bytes.size() < size) bytes += static_cast<char>(bytes.size() % 251);
        return bytes;
    }

    TcpPeer peer;
};

TEST_F(ConnectionTest, AddressesAreToldApart) {
    const auto kind = [](const std::string& text) {
        // The order matters: 1 stands for a domain that is not an IPv4 or IPv6 address as well,
        // and 0 for none of the three.
        return Connection::isIPV4(text) ? 4 : Connection::isIPV6(text) ? 6 : Connection::isDomain(text) ? 1 : 0;
    };
    const std::pair<std::string, int> cases[] = {
        {"127.0.0.1", 4},
        {"::1", 6},
        {" fe80::1%wlan0 ", 6},
        {"::ffff:1.2.3.4", 6},
        {"1:2:3:4:5:6:7:8", 6},
        {"1::2::3", 0},
        {"256.1.1.1", 1},
        {"01.2.3.4", 1},
        {"a-b.example", 1},
        {"localhost", 0},
        {"", 0},
        {"::1%" + std::string(500, 'a'), 6},
        {"::1%" + std::string(1'000'000, 'a'), 0},
    };
    // Only the first 20 characters are shown on failure, as one case is a million long.
    for (const auto& [text, expected] : cases) EXPECT_EQ(kind(text), expected) << text.substr(0, 20);
}

TEST_F(ConnectionTest, TalksOverIPv4AndHostNames) {
    // The last is no IPv4 address by our test, so it is looked up, which needs no name server.
    for (const char* address : {"127.0.0.1", "localhost", "127.0.1"}) Echo(peer, address);
    // The same interface connects three times without being closed in between, which explains the
    // second message.
    EXPECT_TRUE(Logged("Connnnnnnnect to DOMAIN 127.0.1") && Logged("Have already connected!"));
    // Replacing a live connection by a new one must not be reported as a loss.
    Script("assert(losses == 0 and errors == 0)");
}

TEST_F(ConnectionTest, TalksOverIPv6) {
    std::optional<TcpPeer> server;
    // Creating the peer fails on machines without IPv6, and the test is then skipped rather than
    // failed.
    if (!ErrorOf([&] { server.emplace("::1"); }).empty()) GTEST_SKIP() << "this machine has no IPv6 loopback";
    Echo(*server, "::1");
}

TEST_F(ConnectionTest, AFailedConnectRaisesTheErrorEventAndNothingElse) {
    // The temporary peer is gone at the end of this statement, so nobody listens on its port any
    // more and the connect is refused.
    const int deadPort = TcpPeer().port();
    Script(fmt::format("Connect('127.0.0.1', {})", deadPort));
    Await(fmt::format("errors == 1 and lastCode == {}", ECONNREFUSED));
    Script("Connect('', port)");
    Await("errors == 2");
    // An error raised by the connect callback is reported through the same event as a failed
    // connect.
    Script("c:connectTo('127.0.0.1', port, function() error('mine') end)");
    Await("errors == 3");
    EXPECT_TRUE(Logged("TcpSocket Error =====> "));
    // 65536 is one above the largest port. It raises the fourth error and -1 the fifth, both with
    // code -1 instead of a system error number.
    for (const int badPort : {65536, -1}) {
        Script(fmt::format("Connect('127.0.0.1', {})", badPort));
        Await("errors == " + std::to_string(badPort < 0 ? 5 : 4));
        EXPECT_TRUE(Logged(fmt::format("TcpSocket Error =====> {} is no port", badPort)));
        Script("assert(lastCode == -1)");
    }

    // Closing in the same script as the connect cancels it: neither success, loss nor error may
    // follow in the next frames.
    Script("Connect('127.0.0.1', port); c:close()");
    Step(3);
    Script("assert(connects == 0 and losses == 0 and errors == 5)");
    // Sending without a socket raises an error, whereas a full ring makes send return false.
    EXPECT_THAT(ScriptError("Send('a')"), HasSubstr("[Network] invalid socket!"));
}

TEST_F(ConnectionTest, TheReceiveRingWrapsWithAnEmptyRangeAndAFrameTakesAllThatWaits) {
    Connect(peer);
    const std::string bytes = Pattern(100'000);
    peer.Send(bytes.substr(0, 4096));
    peer.Send(bytes.substr(4096, 10));
    Step();
    // All 4106 waiting bytes arrive within one step: 4096 up to the end of the ring, an empty
    // range at the wrap, then the remaining 10.
    Script("assert(#got == 3 and #got[1] == 4096 and #got[2] == 0 and #got[3] == 10)");
    peer.Send(bytes.substr(4106));
    Await("#table.concat(got) == 100000");
    EXPECT_EQ(Script<std::string>("return table.concat(got)"), bytes);
}

TEST_F(ConnectionTest, TheSendRingRefusesWhatDoesNotFitAndLosesNothing) {
    Connect(peer);
    lua().globals().Set("pattern", Pattern(4096));
    // The ring holds at most 4095 bytes, so 4096 are refused even when it is empty.
    Script("assert(not Send(pattern))");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("data(4096) > space(4095), wpos=0, spos=0")));

    // The peer does not read, so the socket fills and then the ring.
    const std::string sent = Script<std::string>(R"(
        local sent, size = { pattern:sub(2) }, 3000
        assert(Send(sent[1]))
        while size > 0 do
            if Send(pattern:sub(1, size)) then sent[#sent + 1] = pattern:sub(1, size) else size = size - 500 end
        end
        return table.concat(sent)
    )");
    // The refused sends have logged errors, which are expected and dropped here.
    TakeErrors();
    // What arrives must equal the accepted messages in their order, with no trace of the refused
    // ones.
    EXPECT_TRUE(ReceiveAtPeer(peer, sent.size()) == sent);
}

TEST_F(ConnectionTest, EncryptedMessagesCrossBothWaysWhileTheRingWraps) {
    Connect(peer);
    const ServerCipher server = Encrypt();
    Script("assert(Send('hello'))");
    // Five bytes are padded to 8, and the header adds 3.
    EXPECT_EQ(ReceiveAtPeer(peer, 11), server.Frame("hello"));

    const std::string first = Pattern(61);
    const std::string wire = server.Frame(first) + server.Frame("second");
    lua().globals().Set("first", first);
    // The two frames take 67 + 11 = 78 bytes. Over 78 rounds that makes 6084, more than the ring's
    // 4096, so the ring wraps along the way.
    for (size_t cut = 0; cut < wire.size(); ++cut) {
        peer.Send(wire.substr(0, cut));
        Step();
        peer.Send(wire.substr(cut));
        Await("#got == 2");
        Script("assert(got[1] == first and got[2] == 'second'); got = {}");
    }
}

TEST_F(ConnectionTest, AMalformedFrameIsALossAndRepeatsNothing) {
    using namespace std::string_literals;
    // In turn: a count of zero, a body of 9 bytes, which is no multiple of 8, a padding of 8, and
    // a padding of 1 on an empty body. The second would need 9 bytes but 8 follow, so the header
    // alone must be refused.
    for (const std::string& header : {"\0\0\0"s, "\x0A\0\0"s, "\x09\0\x08"s, "\x01\0\x01"s}) {
        Connect(peer);
        peer.Send(Encrypt().Frame("good") + header + "12345678");
        Await("losses == 1");
        // Processing again must deliver neither the good message a second time nor the malformed
        // frame. Both counters are then cleared for the next header.
        Script("c:process(); assert(#got == 1); got, losses = {}, 0");
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("malformed frame")));
    }
}

TEST_F(ConnectionTest, ALossIsReportedOnceAndANewSocketStartsAfresh) {
    Connect(peer);
    const ServerCipher server = Encrypt();
    // The frame has 43 bytes, so the filter is left holding an unfinished one when the peer
    // closes.
    peer.Send(server.Frame(Pattern(40)).substr(0, 20));
    Step();
    peer.Close();
    Await("losses == 1");
    EXPECT_TRUE(Logged("receive 0 bytes, disconnect from '127.0.0.1:"));
    Await("not pcall(Send, 'into the void')");
    Step(3);
    Script("assert(losses == 1)");

    // The filter stays installed across connections, so the same key still applies, but the
    // unfinished frame must be gone or the next message would be appended to it.
    Connect(peer);
    Script("assert(Send('12345678'))");
    EXPECT_EQ(ReceiveAtPeer(peer, 11), server.Frame("12345678"));
    peer.Send(server.Frame("again"));
    Await("got[1] == 'again'");
    peer.Vanish();
    Await("losses == 2");
    // A vanished peer is logged as an error, unlike the orderly close above, yet it counts as one
    // loss just the same.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("receive error")));

    Connect(peer);
    peer.Vanish();
    // The script closes the connection itself before the next frame, so the peer's disappearance
    // is no loss.
    Script("Send('a'); c:close()");
    Step(3);
    Script("assert(losses == 2)");
}

TEST_F(ConnectionTest, ScriptsMayDoAnythingInsideACallback) {
    // The number is how many of the two messages arrive. Actions that end the connection drop the
    // second; those that only swap the filter, or call into the receiver again, must neither lose
    // nor repeat it.
    const std::pair<const char*, int> cases[] = {
        {"c:close()", 1},
        {"c:reset('')", 1},
        {"c:connectTo('', 1)", 1},
        {"c:reset(''); c = Torvane.NetworkInterfaceTCP.New(); collectgarbage()", 1},
        {"c:setFilter(nil); collectgarbage()", 2},
        {"c:process(); c:packetReceiver():startRecv()", 2},
        {"c:fileter():recv(Torvane.MessageReaderTCP.New(), Bytes(0), 0, 0)", 2},
    };
    for (const auto& [action, messages] : cases) {
        Connect(peer);
        const ServerCipher server = Encrypt();
        // The hook clears itself first, so the action runs once, during the first message.
        Script(fmt::format("got = {{}}; function onBytes() onBytes = nil; {} end", action));
        // Both frames go out together, so the second is normally waiting when the callback runs.
        peer.Send(server.Frame("one") + server.Frame("two"));
        Await("#got > 0");
        Step(3);
        EXPECT_EQ(Script<int>("assert(losses == 0); return #got"), messages) << action;
    }

    // The script keeps only the receiver. Once the interface is collected, the receiver must
    // report nil for it, and its calls must return without an error.
    Script("receiver = c:packetReceiver(); c:close(); c = nil");
    for (int i = 0; i < 3; ++i) {
        lua().CollectAll();
        Step();
    }
    Script("assert(receiver:networkInterface() == nil); receiver:process(); receiver:startRecv()");
}

TEST_F(ConnectionTest, ScriptsMayDoAnythingWhenTheyHearOfAConnectOrALoss) {
    const char* actions[] = {"c:close()", "c:reset('')", "c:setFilter(Torvane.BlowfishFilter.New())",
                             "Connect('127.0.0.1', port)"};
    for (const bool inLoss : {false, true}) {
        for (const char* action : actions) {
            SCOPED_TRACE(fmt::format("{} {}", inLoss ? "loss" : "connect", action));
            TcpPeer first;
            // The last action connects to this global, so it has to name the peer of the current
            // run.
            lua().globals().Set("port", first.port());
            Script(fmt::format(R"(
                losses, errors, connects = 0, 0, 0
                TvnManager.EventDispatch = function(lost) assert(lost == c); losses = losses + 1; {} end)",
                               inLoss ? action : ""));
            if (inLoss) {
                Connect(first);
                first.Close();
                Await("losses == 1");
            } else {
                Script(
                    fmt::format("c:connectTo('127.0.0.1', port, function() connects = connects + 1; {} end)", action));
                // That action also leads to a second successful connect, hence no exact count.
                Await("connects >= 1");
                first.Accept();
            }
            Step(3);

            // One action installs a filter, which would encrypt the plain text that the echo below
            // compares.
            Script("c:setFilter(nil)");
            TcpPeer second;
            Echo(second, "127.0.0.1");
            // The interface still works with another peer, and the loss was reported exactly once,
            // or not at all where there was none.
            Script(fmt::format("assert(losses == {} and errors == 0)", inLoss ? 1 : 0));
        }
    }
}

TEST_F(ConnectionTest, AScriptErrorLosesOnlyItsOwnBytesAndQuittingSilencesTheLoss) {
    AddGameMain();
    Connect(peer);
    // The hook raises after the byte has been noted, so the message counts as received although
    // its processing failed.
    Script("function onBytes() onBytes = nil; error('mine') end");
    peer.Send("a");
    Await("#got == 1");
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith("消息读取出错，错误信息：")));
    // The next byte still arrives, so the reader does not look this global up anew for each
    // message.
    Script("TorvaneLua = nil");
    peer.Send("b");
    Await("got[2] == 'b'");

    GameMain::instance()->isQuit = true;
    peer.Close();
    // No event will come to wait for, so the log tells when the loss has been noticed.
    StepUntil([&] { return Logged("receive 0 bytes"); });
    Script("assert(losses == 0)");
}

}  // namespace
