/*
 * Turns each outgoing message into one Blowfish frame and cuts the incoming byte stream back into
 * messages. On the way out the padded body is enciphered in place, copied behind a three-byte
 * header in a scratch stream and swapped into the caller's stream. On the way in, a range that is
 * exactly one frame is deciphered where it lies, while other ranges collect in `_packet` until a
 * frame is whole. `_packLen` and `_padSize` carry a header over to the call that brings the rest
 * of its body.
 */
#include "net/blowfish_filter.h"

#include "net/dbg.h"

namespace Torvane {

namespace {

constexpr uint32_t kHeaderSize = 3;
// The count field also covers the pad byte, which leaves 65534 for the ciphertext.
constexpr uint32_t kMaxCipherSize = UINT16_MAX - 1;

/// The cipher bytes and the pad count's own byte.
uint32_t CountIn(ByteView header) { return header[0] | header[1] << 8; }

}  // namespace

void BlowfishFilter::encrypt(MemoryStream& stream) {
    const auto length = static_cast<uint32_t>(stream.unread().size());
    // Unsigned negation wraps, so this is the distance to the next multiple of 8: 13 bytes give 3,
    // 16 give 0. The 13 bytes become 16 of ciphertext, a count of 17 and a frame of 19.
    const uint32_t pad = -length % BLOCK_SIZE;
    if (const int64_t end = int64_t{stream.wpos} + pad; pad > 0 && end > MemoryStream::BUFFER_MAX) {
        Log::Error("BlowfishFilter::encrypt: stream.wpos({}) > MemoryStream.BUFFER_MAX({})!", end,
                   MemoryStream::BUFFER_MAX);
    }
    if (length + pad > kMaxCipherSize) throw Error("a message of {} bytes does not fit into a frame", length);
    const std::span<uint8_t> body = stream.data()->Range(stream.rpos, length + pad);

    // The scratch buffer was a caller's, who may have made it tiny or may be using it again.
    if (_enctyptStrem.data() == stream.data() || _enctyptStrem.space() < kHeaderSize) {
        _enctyptStrem.setData(*MakeRef<Bytes>(MemoryStream::BUFFER_MAX));
    }
    // Overwrites the message, so the size and range checks have to stand above it.
    _blowfish.encipher(body);
    _enctyptStrem.write(static_cast<uint16_t>(body.size() + 1));
    _enctyptStrem.write(static_cast<uint8_t>(pad));
    _enctyptStrem.append(body, 0, length + pad);
    stream.swap(_enctyptStrem);
    _enctyptStrem.clear();
}

bool BlowfishFilter::send(PacketSenderBase& sender, MemoryStream& stream) {
    if (!_blowfish.isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::send: Dropping packet, due to invalid filter");
        return false;
    }
    encrypt(stream);
    return sender.send(stream);
}

bool BlowfishFilter::recv(const Ref<MessageReaderBase>& reader, Bytes& buffer, uint32_t rpos, uint32_t len) {
    if (!_blowfish.isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::recv: Dropping packet, due to invalid filter");
        return false;
    }
    const ByteView received = buffer.Range(rpos, len);
    // Both sides are the ciphertext size: a 19-byte range with count 17 gives 16 == 16. An empty
    // `_packet` also means that no header is pending, because reading one there leaves at least 8
    // bytes behind it.
    if (len >= MIN_PACKET_SIZE && _packet.length() == 0 && CountIn(received) - 1 == len - kHeaderSize) {
        ReadHeader(received);
        HandOn(reader, &buffer, rpos + kHeaderSize);
        return true;
    }

    // What waits moves to the front first, or a stream that never pauses between frames would grow the buffer for ever.
    if (_packet.rpos > 0) {
        const ByteView waiting = _packet.unread();
        _packet.rpos = _packet.wpos = 0;
        _packet.append(waiting, 0, static_cast<uint32_t>(waiting.size()));
    }
    _packet.append(received, 0, len);
    while (_packet.length() > 0) {
        if (!TakeFrame(reader)) return false;
    }
    _packet.clear();
    return true;
}

bool BlowfishFilter::TakeFrame(const Ref<MessageReaderBase>& reader) {
    if (_packLen == 0) {
        if (_packet.length() < MIN_PACKET_SIZE) return false;
        ReadHeader(_packet.unread());
        _packet.readSkip(kHeaderSize);
    }
    if (_packet.length() < _packLen) return false;
    const int start = _packet.rpos;
    // Moves past the body before the scripts run, so that a nested call starts at the next frame.
    _packet.readSkip(_packLen);
    HandOn(reader, _packet.data(), start);
    return true;
}

void BlowfishFilter::ReadHeader(ByteView header) {
    const uint32_t count = CountIn(header);
    const uint8_t pad = header[2];
    const bool wholeBlocks = count % BLOCK_SIZE == 1;
    // The last test matters for a count of 1, an empty body: a pad of 3 would make `cipherSize -
    // pad` wrap in `HandOn`.
    if (!wholeBlocks || pad >= BLOCK_SIZE || pad >= count) {
        ForgetReceived();
        throw MalformedFrame("{}: header {}, pad count {}", wholeBlocks ? "Invalid Padding" : "Invalid Length", count,
                             pad);
    }
    _packLen = static_cast<uint16_t>(count - 1);
    _padSize = pad;
}

void BlowfishFilter::HandOn(const Ref<MessageReaderBase>& reader, Ref<Bytes> buffer, uint32_t start) {
    // The frame is done with before the scripts hear of it, because they may come back into this filter.
    const uint32_t cipherSize = std::exchange(_packLen, 0);
    const uint32_t pad = std::exchange(_padSize.value, 0);
    _blowfish.decipher(buffer->Range(start, cipherSize));
    if (reader) reader->process(*buffer, start, cipherSize - pad);
}

void BlowfishFilter::ForgetReceived() {
    // Bytes and header go together, or the next socket's first bytes would complete the old frame.
    _packet.clear();
    _packLen = 0;
    _padSize = 0;
}

}  // namespace Torvane
