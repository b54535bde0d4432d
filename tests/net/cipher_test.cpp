/*
 * Compares the game's cipher and framing with published vectors and with an independent server
 * side built on another library. Outgoing streams must match the server's frames byte for byte;
 * incoming frames go through the filter in arbitrary pieces and end up in a collector. Both sides
 * share the key that the filter made for itself.
 */
#include <sstream>

#include "engine/base/random.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "net/blowfish_filter.h"
#include "server_cipher.h"
#include "support/game_test.h"

namespace {

using namespace Torvane;

// Keeps each message as text, and the size of the whole buffer it was handed over in, which shows
// whether that buffer grows.
struct Collector final : MessageReaderBase {
    void process(Bytes& datas, uint32_t offset, uint32_t length) override {
        messages.emplace_back(AsText(datas.Range(offset, length)));
        bufferSize = datas.size();
    }

    std::vector<std::string> messages;
    int bufferSize = 0;
};

class CipherTest : public GameTest {
protected:
    bool Receive(std::string_view bytes) {
        // The result is true when no partial frame is left waiting in the filter.
        return filter->recv(reader, *MakeRef<Bytes>(AsBytes(bytes)), 0, static_cast<uint32_t>(bytes.size()));
    }

    Ref<BlowfishFilter> filter = MakeRef<BlowfishFilter>();
    Ref<Collector> reader = MakeRef<Collector>();
    // Must stay below the filter, whose key it reads during initialisation.
    ServerCipher server{AsText(filter->key()->All())};
};

TEST_F(CipherTest, MatchesThePublishedVectors) {
    std::istringstream lines(Files::Read(SourcePath("tests/net/blowfish_vectors.txt")));
    int count = 0;
    for (std::string key, plain, cipher; lines >> key >> plain >> cipher; ++count) {
        // A key is taken cyclically, so one that is too short for us equals its repetition.
        while (key.size() < 2 * Blowfish::MIN_KEY_SIZE) key += key;
        const Blowfish blowfish(AsBytes(*FromHex(key)));
        Bytes block(AsBytes(*FromHex(plain)));
        blowfish.encipher(block.All());
        EXPECT_EQ(AsText(block.All()), *FromHex(cipher)) << key;
        blowfish.decipher(block.All());
        EXPECT_EQ(AsText(block.All()), *FromHex(plain)) << key;
    }
    // Without this count, an empty or misread vector file would pass.
    EXPECT_EQ(count, 58);
    EXPECT_TRUE(!Blowfish(3).isGood() && Blowfish(4).isGood() && Blowfish(56).isGood() && !Blowfish(57).isGood());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("invalid length 3"), HasSubstr("invalid length 57")));
}

TEST_F(CipherTest, FramesAreWhatTheServerWouldMake) {
    std::string message;
    // Lengths from 0 to 89 pass through each possible padding, 0 to 7, several times.
    for (; message.size() < 90; message += static_cast<char>(message.size() * 7)) {
        MemoryStream stream;
        // Four bytes are already read, so encryption has to start at the read position and not at
        // the start of the buffer.
        stream.append(AsBytes("read" + message), 0, static_cast<uint32_t>(message.size() + 4));
        stream.readSkip(4);
        filter->encrypt(stream);
        EXPECT_EQ(AsText(stream.unread()), server.Frame(message)) << message.size();
    }

    MemoryStream stream;
    stream.rpos = 5837;
    stream.wpos = 5840;
    // The 3 unread bytes are padded to 8, and 5837 + 8 = 5845 runs past the buffer.
    EXPECT_NE(ErrorOf([&] { filter->encrypt(stream); }), "");
    EXPECT_THAT(TakeErrors(),
                ElementsAre("BlowfishFilter::encrypt: stream.wpos(5845) > MemoryStream.BUFFER_MAX(5840)!"));
    stream.clear();
    // The frame stores its body size plus one in 16 bits, so 65536 bytes are too many.
    stream.append(Bytes(65536).All(), 0, 65536);
    EXPECT_THAT(ErrorOf([&] { filter->encrypt(stream); }), HasSubstr("does not fit"));
}

TEST_F(CipherTest, MessagesComeOutWholeHoweverTheStreamIsCut) {
    const std::vector<std::string> messages = {"hello", std::string(16, 'x'), "", std::string(41, 'y')};
    std::string wire;
    for (const std::string& message : messages) wire += server.Frame(message);
    // Tries each way to cut the wire into three pieces, empty ones included.
    for (size_t first = 0; first <= wire.size(); ++first) {
        for (size_t second = first; second <= wire.size(); ++second) {
            Receive(wire.substr(0, first));
            Receive(wire.substr(first, second - first));
            ASSERT_TRUE(Receive(wire.substr(second)));
            ASSERT_EQ(std::exchange(reader->messages, {}), messages) << first << " " << second;
        }
    }

    // A stream that is never seen between two frames must not pile up.
    const std::string frame = server.Frame(std::string(1000, 'z'));
    EXPECT_FALSE(Receive(frame.substr(0, 20)));
    // Each round completes one frame and leaves 20 bytes of the next, so the filter never runs
    // empty.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(Receive(frame.substr(20) + frame.substr(0, 20)));
    EXPECT_EQ(reader->messages.size(), 100u);
    EXPECT_EQ(reader->bufferSize, MemoryStream::BUFFER_MAX);
}

TEST_F(CipherTest, RandomBytesAreFramesOrMalformedAndNothingElse) {
    RandomSource random(1);
    for (int round = 0; round < 20'000; ++round) {
        std::string bytes = server.Frame(std::string(random.Range(0, 40), 'a')) + server.Frame("b");
        // The shortest pair of frames has 3 + 11 = 14 bytes. Odd rounds aim at the first header;
        // even ones reach further.
        bytes[random.Range(0, round % 2 ? 3 : 14)] = static_cast<char>(random.Range(0, 34));
        bytes.resize(random.Range(0, 70));
        try {
            Receive(bytes);
        } catch (const MalformedFrame&) {
            // After a malformed frame the filter must have dropped its remains, or this frame
            // would be read as their continuation. Other exceptions fail the test.
            ASSERT_TRUE(Receive(server.Frame("good")));
            ASSERT_EQ(reader->messages.back(), "good");
        }
    }
}

}  // namespace
