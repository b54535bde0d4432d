#pragma once

#include "engine/base/error.h"
#include "net/memory_stream.h"
#include "net/message_reader.h"
#include "net/packet_sender.h"

namespace Torvane {

/// The peer has broken the framing, so nothing that follows can be read.
class MalformedFrame : public Error {
public:
    using Error::Error;
};

/// Wraps both directions of a connection.
class EncryptionFilter : public Counted {
public:
    virtual void encrypt(MemoryStream& stream) = 0;
    virtual void decrypt(MemoryStream& stream) = 0;
    virtual void decrypt(Bytes& buffer, int startIndex, int length) = 0;
    virtual bool send(PacketSenderBase& sender, MemoryStream& stream) = 0;
    /// False while part of a frame waits. `reader` may be none. Throws `MalformedFrame`.
    virtual bool recv(const Ref<MessageReaderBase>& reader, Bytes& buffer, uint32_t rpos, uint32_t len) = 0;
    /// Drops what has been received and not handed on, because its socket is gone.
    virtual void ForgetReceived() = 0;
};

}  // namespace Torvane
