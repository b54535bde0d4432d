#pragma once

#include <bit>
#include <cstring>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/math.h"

namespace Torvane {

/// The buffer in which messages are built and read, little-endian. Scripts may set the positions to
/// anything, so every use checks them: an access outside the buffer throws and changes nothing.
/// Reads look only at the end of the buffer, never at `wpos`.
class MemoryStream final : public Counted {
public:
    static constexpr int BUFFER_MAX = 5840;

    /// From the pool, or new.
    static Ref<MemoryStream> Pop();
    /// Clears the stream and puts it into the pool.
    static void Push(MemoryStream& ms);

    /// A number, or a vector of floats.
    template <class T>
    T read() {
        T value;
        std::memcpy(static_cast<void*>(&value), Take(sizeof value).data(), sizeof value);
        return value;
    }
    template <class T>
    void write(T value) {
        std::memcpy(Put(sizeof value).data(), static_cast<const void*>(&value), sizeof value);
    }

    /// ASCII up to a zero byte; what is not ASCII becomes "?".
    std::string readString();
    Ref<Bytes> readBlob();
    std::string readUnicode();
    Ref<Bytes> readEntitycall();
    Vec2 readPackXZ();
    float readPackY();

    // Where there is no room, these two log an error and write nothing.
    void writeString(std::string_view v);
    void writeBlob(ByteView v);
    void writeEntitycall();

    /// The one write that makes the buffer grow.
    void append(ByteView datas, uint32_t offset, uint32_t size);
    /// Also gives a grown buffer back.
    void clear();

    uint32_t space() const;
    uint32_t length() const;
    bool readEOF() const { return rpos >= BUFFER_MAX; }
    void readSkip(uint32_t v);
    void done() { rpos = wpos; }

    /// The unread bytes in place; good until the buffer is replaced.
    std::span<uint8_t> unread() const;
    /// A copy of them.
    Ref<Bytes> getbuffer() const;
    /// The unread bytes in decimal, from the last 200th byte on.
    std::string toString() const;

    void swap(MemoryStream& stream);
    /// Takes over the positions and the unread bytes, with the four bytes before them.
    void copy(const MemoryStream& ms);

    const Ref<Bytes>& data() const { return datas_; }
    void setData(Bytes& data) { datas_ = &data; }
    /// Gives the buffer that was replaced.
    Ref<Bytes> setBuffer(Bytes& buffer) { return std::exchange(datas_, &buffer); }

    int rpos = 0;
    int wpos = 0;

private:
    static_assert(std::endian::native == std::endian::little);

    // The next bytes at the read and the write position, which move past them.
    std::span<uint8_t> Take(int64_t count) { return Advance(rpos, count); }
    std::span<uint8_t> Put(int64_t count) { return Advance(wpos, count); }
    std::span<uint8_t> Advance(int& position, int64_t count);
    ByteView TakeBlob();

    Ref<Bytes> datas_ = MakeRef<Bytes>(BUFFER_MAX);
};

}  // namespace Torvane
