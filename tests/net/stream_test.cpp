/*
 * Exercises the binary message stream through its Lua interface: the byte layout of values, the
 * limits of the buffer and the answers to bad positions. Writes advance one position and reads
 * another, and the unread part lies between them. Most checks are Lua assertions, so a failing one
 * surfaces as a script error.
 */
#include "support/game_test.h"

namespace {

class MemoryStreamTest : public GameTest {
protected:
    void SetUp() override { Script("New = Torvane.MemoryStream.New; s = New()"); }
};

TEST_F(MemoryStreamTest, ValuesAreLittleEndianAndComeBack) {
    // 0x1234 is stored as 52 18, and -2 as 254 255 255 255. A character outside ASCII becomes a
    // question mark (63) in a string, which ends with a zero, whereas a blob keeps its bytes.
    // Reading an integer from an empty stream gives 0.
    Script(R"(
        s:writeUint16(0x1234); s:writeInt32(-2); s:writeUint8(true); s:writeString("a字")
        assert(s:toString() == "52 18 254 255 255 255 1 97 63 0 ")
        assert(s:readUint16() == 0x1234 and s:readUint32() == 0xFFFFFFFE and s:readInt8() == 1 and s:readString() == "a?")
        s:writeUint64(0xFFFFFFFFFFFFFFFEULL); s:writeDouble(0.1); s:writeVector3(Vec3(1, 2, 3))
        s:writeBlob("字\255"); s:writeEntitycall("ignored")
        assert(s:readUint64() == 0xFFFFFFFFFFFFFFFEULL and s:readDouble() == 0.1 and s:readVector3() == Vec3(1, 2, 3))
        assert(s:readUnicode() == "字\239\191\189" and #s:readEntitycall() == 0)
        assert(s:length() == 0 and not s:readEOF() and s:readInt32() == 0 and s:length() == 0)

        s:clear(); s:append("\128\24\1\127\247\255\0\136", 0, 8)
        assert(s:readPackXZ() == Vec2(-1 / 128, -1 / 128) and s:readPackXZ() == Vec2(509, 509) and s:readPackY() == -2)
    )");
}

TEST_F(MemoryStreamTest, OnlyAppendGrowsTheBuffer) {
    // A string needs one byte for its end and a blob four for its length, so 5839 and 5836 bytes
    // just fill the 5840. Longer ones leave the position untouched. The stream then appends its
    // own buffer to itself, which must work even while that buffer is being replaced: 6000 + 17000
    // = 23000.
    Script(R"(
        s:writeString(("a"):rep(5840)); s:writeBlob(("a"):rep(5837)); assert(s.wpos == 0)
        s:writeString(("a"):rep(5839)); assert(s:space() == 0); s:clear()
        s:writeBlob(("a"):rep(5836)); assert(s:space() == 0); s:clear()
        s:append(("\1"):rep(6000), 0, 6000)
        assert(#s:data() == 17840 and s:toString() == "1 ")
        s:append(s:data(), 0, 17000); assert(s:length() == 23000)
        Torvane.MemoryStream.Push(s)
        assert(Torvane.MemoryStream.Pop() == s and #s:data() == 5840 and Torvane.MemoryStream.Pop() ~= s)

        s:append("abcdefgh", 1, 7); s:readSkip(5)
        local other = New(); other:copy(s)
        assert(other:data():ToString(0, 8) == "\0cdefgh\0" and other:getbuffer():ToString() == "gh")
    )");
    const char* head = R"(\[[0-9-]{10} [0-9:]{8} [0-9]{3}\] memorystream::write(String|Blob): no free!)";
    // Just the two oversized writes at the start are logged, the string first.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::MatchesRegex(head), testing::MatchesRegex(head)));
}

TEST_F(MemoryStreamTest, NothingReachesOutsideTheBuffer) {
    // Positions and lengths come from scripts or from the stream itself. In 32 bits 2 + 0xFFFFFFFF
    // would wrap to 1, so such a sum must not pass a range check.
    for (const char* source : {
             "s.rpos = -1; s:readUint8()",
             "s.rpos = 5837; s:readFloat()",
             "s.wpos = 2147483647; s:writeInt64(1)",
             "s.wpos = -9; s:writeString('a')",
             "s.wpos = 9000; s:append('abc', 0, 3)",
             "s.wpos = 9000; s:getbuffer()",
             "s.rpos = -2147483648; s.wpos = 2147483647; s:toString()",
             "s:writeUint32(0xFFFFFFFF); s:readBlob()",
             "s:append('abc', 2, 0xFFFFFFFF)",
             "s:readSkip(0xFFFFFFFF)",
             "s:setData(Bytes('abc')); s:readString()",
             "s:setData(nil)",
             "New():copy(s)",
             "s:append(Bytes(6000), 0, 6000); s.rpos = 4; New():copy(s)",
             "s.wpos = 8; s:setData(Bytes(7)); Torvane.BlowfishFilter.New():decrypt(s)",
             "Torvane.BlowfishFilter.New():recv(nil, Bytes(4), 2, 3)",
             "Torvane.MessageReaderTCP.New():process('abc', 2, 3)",
         }) {
        // A script error is the expected outcome for each entry; the stream is new each time, so
        // no entry inherits a bad position.
        EXPECT_NE(ScriptError(std::string("s = New(); ") + source), "") << source;
    }
}

}  // namespace
