#pragma once

#include "net/blowfish.h"
#include "net/data_types.h"
#include "net/encryption_filter.h"

namespace Torvane {

/// Enciphers each message as one frame: a uint16 that counts the bytes behind it, a byte that counts
/// the padding, and the ciphertext. Its key is random, and the scripts tell it to the server.
class BlowfishFilter final : public EncryptionFilter {
public:
    static constexpr uint32_t BLOCK_SIZE = 8;
    static constexpr uint32_t MIN_PACKET_SIZE = 11;

    Ref<Bytes> key() const { return MakeRef<Bytes>(_blowfish.key()); }

    /// Leaves the frame in `stream`, whose former buffer then belongs to the filter. A message that
    /// cannot be framed throws, and stays as it was.
    void encrypt(MemoryStream& stream) override;
    void decrypt(MemoryStream& stream) override { _blowfish.decipher(stream.unread()); }
    void decrypt(Bytes& buffer, int startIndex, int length) override {
        _blowfish.decipher(buffer.Range(startIndex, length));
    }

    bool send(PacketSenderBase& sender, MemoryStream& stream) override;
    /// Hands on each whole message, however the frames were cut and joined.
    bool recv(const Ref<MessageReaderBase>& reader, Bytes& buffer, uint32_t rpos, uint32_t len) override;
    void ForgetReceived() override;

private:
    /// Sets `_packLen` and `_padSize`, or throws `MalformedFrame`.
    void ReadHeader(ByteView header);
    /// Deciphers the body that the last header announced, in place, and hands it on.
    void HandOn(const Ref<MessageReaderBase>& reader, Ref<Bytes> buffer, uint32_t start);
    /// False when the next frame in `_packet` is not whole yet.
    bool TakeFrame(const Ref<MessageReaderBase>& reader);

    Blowfish _blowfish;
    MemoryStream _packet;
    MemoryStream _enctyptStrem;
    UINT8 _padSize;
    /// 0 while no header has been read.
    uint16_t _packLen = 0;
};

}  // namespace Torvane
