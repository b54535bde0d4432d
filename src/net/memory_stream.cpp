/*
 * Implements a byte buffer with separate read and write positions, plus a pool of such streams.
 * Fixed-size and counted accesses go through `Advance`, which checks the range before it moves a
 * position, so a failed access leaves the stream as it was. `append` and `clear` may replace the
 * buffer, which ends the use of spans taken from it earlier.
 */
#include "net/memory_stream.h"

#include <algorithm>

#include "engine/base/text.h"
#include "net/dbg.h"

namespace Torvane {

namespace {

constexpr int kEntitycallSize = 16;
constexpr int kCountSize = sizeof(uint32_t);

struct StreamPool {
    std::vector<Ref<MemoryStream>> pools;
};

char AsAscii(char32_t character) { return character > 127 ? '?' : static_cast<char>(character); }

/// A packed magnitude is the low bits of a float's exponent and the high bits of its fraction, counted from 2.
float Unpack(bool negative, uint32_t bits) {
    // The constant alone is the float 2.0, so zero bits give 0. Bits 0xC00000 make 0x40C00000,
    // which is 6.0, and the result is 4.
    const float magnitude = std::bit_cast<float>(0x40000000 | bits) - 2;
    return negative ? -magnitude : magnitude;
}

/// The two may overlap, because streams can share a buffer.
void Move(ByteView from, std::span<uint8_t> to) {
    // An empty span may hold a null pointer, which `memmove` must not be given even for zero
    // bytes.
    if (!from.empty()) std::memmove(to.data(), from.data(), from.size());
}

// Positions can be in any order: from 30 to 10 gives 0, where an unsigned difference would wrap to
// 4294967276.
uint32_t Between(int64_t from, int64_t to) { return static_cast<uint32_t>(std::max<int64_t>(to - from, 0)); }

}  // namespace

Ref<MemoryStream> MemoryStream::Pop() {
    std::vector<Ref<MemoryStream>>& pools = Service<StreamPool>().pools;
    if (pools.empty()) return MakeRef<MemoryStream>();
    Ref<MemoryStream> stream = std::move(pools.back());
    pools.pop_back();
    return stream;
}

// The caller must let go of the stream and push it once, or two later users would share it.
void MemoryStream::Push(MemoryStream& ms) {
    ms.clear();
    Service<StreamPool>().pools.emplace_back(&ms);
}

std::span<uint8_t> MemoryStream::Advance(int& position, int64_t count) {
    const std::span<uint8_t> bytes = datas_->Range(position, count);
    position += static_cast<int>(count);
    return bytes;
}

ByteView MemoryStream::TakeBlob() {
    uint32_t count;
    std::memcpy(&count, datas_->Range(rpos, kCountSize).data(), kCountSize);
    // Count and bytes are taken in one step, so a count that runs past the buffer leaves `rpos` in
    // front of it. In 64 bits, 4 + 0xFFFFFFFF does not wrap to 3.
    return Take(int64_t{kCountSize} + count).subspan(kCountSize);
}

std::string MemoryStream::readString() {
    const ByteView rest = datas_->Range(rpos, Between(rpos, datas_->size()));
    const ptrdiff_t count = std::ranges::find(rest, 0) - rest.begin();
    std::string text;
    // Without a zero byte, `count + 1` reaches one past the buffer and `Take` throws.
    for (const uint8_t byte : Take(count + 1).first(count)) text += AsAscii(byte);
    return text;
}

Ref<Bytes> MemoryStream::readBlob() { return MakeRef<Bytes>(TakeBlob()); }

std::string MemoryStream::readUnicode() { return EncodeUtf8(DecodeUtf8(AsText(TakeBlob()))); }

Ref<Bytes> MemoryStream::readEntitycall() {
    // The content is skipped and the result is empty; the 16 bytes still have to be passed to
    // reach the next field.
    Take(kEntitycallSize);
    return MakeRef<Bytes>(0);
}

Vec2 MemoryStream::readPackXZ() {
    const ByteView b = Take(3);
    // Each number has a sign bit and 11 magnitude bits, with the middle byte split between them:
    // 98 01 80 gives 0x180 twice, read as -4 and 4.
    const uint32_t first = (b[0] & 0x7F) << 4 | b[1] >> 4;
    const uint32_t second = (b[1] & 0x07) << 8 | b[2];
    return {Unpack(b[0] & 0x80, first << 15), Unpack(b[1] & 0x08, second << 15)};
}

float MemoryStream::readPackY() {
    const uint32_t packed = read<uint16_t>();
    // One sign bit and 15 magnitude bits: 0x0C00 is 4 and 0x8C00 is -4.
    return Unpack(packed & 0x8000, (packed & 0x7FFF) << 12);
}

void MemoryStream::writeString(std::string_view v) {
    std::string ascii;
    while (!v.empty()) ascii += AsAscii(TakeCharacter(v));
    ascii += '\0';
    if (ascii.size() > space()) return Dbg::ERROR_MSG("memorystream::writeString: no free!");
    Move(AsBytes(ascii), Put(std::ssize(ascii)));
}

void MemoryStream::writeBlob(ByteView v) {
    // Checks count and bytes together, so that no count is left without its blob.
    if (v.size() + kCountSize > space()) return Dbg::ERROR_MSG("memorystream::writeBlob: no free!");
    write(static_cast<uint32_t>(v.size()));
    Move(v, Put(std::ssize(v)));
}

void MemoryStream::writeEntitycall() { std::ranges::fill(Put(kEntitycallSize), 0); }

void MemoryStream::append(ByteView datas, uint32_t offset, uint32_t size) {
    CheckRange(offset, size, datas.size());
    // `datas` may lie in the buffer that is about to be replaced.
    const Ref<Bytes> old = datas_;
    if (space() < size) {
        const ByteView written = old->Range(0, wpos);
        // Room for twice the addition: 100 bytes that meet a full buffer of 5840 make it 6040 and
        // leave 100 free.
        datas_ = MakeRef<Bytes>(old->size() + int64_t{size} * 2);
        Move(written, datas_->All());
    }
    Move(datas.subspan(offset, size), Put(size));
}

void MemoryStream::clear() {
    rpos = wpos = 0;
    if (datas_->size() > BUFFER_MAX) datas_ = MakeRef<Bytes>(BUFFER_MAX);
}

uint32_t MemoryStream::space() const { return Between(wpos, datas_->size()); }

uint32_t MemoryStream::length() const { return Between(rpos, wpos); }

void MemoryStream::readSkip(uint32_t v) {
    const int64_t position = int64_t{rpos} + v;
    // Guards the `int` alone. A position behind the buffer is allowed here and fails at the next
    // read.
    if (position > INT32_MAX) throw Error("cannot skip {} bytes from position {}", v, rpos);
    rpos = static_cast<int>(position);
}

std::span<uint8_t> MemoryStream::unread() const {
    // Positions may lie outside the buffer when nothing is unread, so `Range` is not asked then.
    return length() == 0 ? std::span<uint8_t>() : datas_->Range(rpos, length());
}

Ref<Bytes> MemoryStream::getbuffer() const { return MakeRef<Bytes>(ByteView(unread())); }

std::string MemoryStream::toString() const {
    constexpr size_t kRestartEvery = 200;
    const ByteView bytes = unread();
    const size_t lastRestart = bytes.size() / kRestartEvery * kRestartEvery;
    std::string text;
    // For 450 bytes the last restart is 400, and the text begins with index 399, the 400th byte.
    for (const uint8_t byte : bytes.subspan(lastRestart ? lastRestart - 1 : 0)) text += std::to_string(byte) + ' ';
    return text;
}

void MemoryStream::swap(MemoryStream& stream) {
    std::swap(rpos, stream.rpos);
    std::swap(wpos, stream.wpos);
    std::swap(datas_, stream.datas_);
}

void MemoryStream::copy(const MemoryStream& ms) {
    constexpr int64_t kLeadIn = 4;
    const int64_t start = ms.rpos - kLeadIn;
    const int64_t count = Between(start, ms.wpos);
    // Bytes keep their offsets: `rpos` 10 and `wpos` 50 copy 6 to 49. This buffer does not grow,
    // so it must reach that far, and the positions change only after the copy.
    Move(ms.datas_->Range(start, count), datas_->Range(start, count));
    rpos = ms.rpos;
    wpos = ms.wpos;
}

}  // namespace Torvane
