/*
 * Makes the network classes available to Lua scripts. `BindNet` is the entry point and runs four
 * helpers, for streams, connections, transport and filters. Each registers classes under the
 * string names that scripts use and ties those names to C++ members, with small lambdas where a
 * member's signature does not suit a script or an overload has to be picked. Base classes are
 * registered before the classes derived from them, which then list only what they add.
 */
#include "engine/lua/binding.h"
#include "net/blowfish_filter.h"
#include "net/module.h"
#include "net/network_interface.h"

using namespace Torvane;

namespace {

// A template has no single address to bind, so `read` and `write` are bound once for each type.
// The type is part of the script's name because a Lua number does not tell which width is meant on
// the wire: `writeInt16` and `writeInt32` may be given the same value but use different
// instantiations.
void BindMemoryStream(Lua::State& lua) {
    // Some names share one member: `readPython` is `readBlob`, and `reclaimObject` is `clear`, so
    // it does not call `Push`. `writeUint8` is registered for both `uint8_t` and `bool`, so that
    // the name covers a script's true and false as well. `Pop` and `Push` are called on the class,
    // the methods on a stream. The strings are what scripts look up, so renaming a C++ member must
    // leave them as they are.
    lua.Class<MemoryStream>("Torvane.MemoryStream")
        .Constructor()
        .StaticGetter("BUFFER_MAX", [] { return MemoryStream::BUFFER_MAX; })
        .Function("Pop", MemoryStream::Pop)
        .Function("Push", MemoryStream::Push)
        .Field("rpos", &MemoryStream::rpos)
        .Field("wpos", &MemoryStream::wpos)
        .Method("readInt8", &MemoryStream::read<int8_t>)
        .Method("readUint8", &MemoryStream::read<uint8_t>)
        .Method("readInt16", &MemoryStream::read<int16_t>)
        .Method("readUint16", &MemoryStream::read<uint16_t>)
        .Method("readInt32", &MemoryStream::read<int32_t>)
        .Method("readUint32", &MemoryStream::read<uint32_t>)
        .Method("readInt64", &MemoryStream::read<int64_t>)
        .Method("readUint64", &MemoryStream::read<uint64_t>)
        .Method("readFloat", &MemoryStream::read<float>)
        .Method("readDouble", &MemoryStream::read<double>)
        .Method("readVector2", &MemoryStream::read<Vec2>)
        .Method("readVector3", &MemoryStream::read<Vec3>)
        .Method("readVector4", &MemoryStream::read<Vec4>)
        .Method("writeInt8", &MemoryStream::write<int8_t>)
        .Method("writeUint8", &MemoryStream::write<uint8_t>)
        .Method("writeUint8", &MemoryStream::write<bool>)
        .Method("writeInt16", &MemoryStream::write<int16_t>)
        .Method("writeUint16", &MemoryStream::write<uint16_t>)
        .Method("writeInt32", &MemoryStream::write<int32_t>)
        .Method("writeUint32", &MemoryStream::write<uint32_t>)
        .Method("writeInt64", &MemoryStream::write<int64_t>)
        .Method("writeUint64", &MemoryStream::write<uint64_t>)
        .Method("writeFloat", &MemoryStream::write<float>)
        .Method("writeDouble", &MemoryStream::write<double>)
        .Method("writeVector2", &MemoryStream::write<Vec2>)
        .Method("writeVector3", &MemoryStream::write<Vec3>)
        .Method("writeVector4", &MemoryStream::write<Vec4>)
        .Method("readString", &MemoryStream::readString)
        .Method("readBlob", &MemoryStream::readBlob)
        .Method("readPython", &MemoryStream::readBlob)
        .Method("readUnicode", &MemoryStream::readUnicode)
        .Method("readEntitycall", &MemoryStream::readEntitycall)
        .Method("readPackXZ", &MemoryStream::readPackXZ)
        .Method("readPackY", &MemoryStream::readPackY)
        .Method("writeString", &MemoryStream::writeString)
        .Method("writeBlob", &MemoryStream::writeBlob)
        .Method("writeEntitycall", &MemoryStream::writeEntitycall)
        .Method("append", &MemoryStream::append)
        .Method("clear", &MemoryStream::clear)
        .Method("reclaimObject", &MemoryStream::clear)
        .Method("space", &MemoryStream::space)
        .Method("length", &MemoryStream::length)
        .Method("readEOF", &MemoryStream::readEOF)
        .Method("readSkip", &MemoryStream::readSkip)
        .Method("done", &MemoryStream::done)
        .Method("getbuffer", &MemoryStream::getbuffer)
        .Method("toString", &MemoryStream::toString)
        .Method("swap", &MemoryStream::swap)
        .Method("copy", &MemoryStream::copy)
        .Method("data", &MemoryStream::data)
        .Method("setData", &MemoryStream::setData)
        .Method("setBuffer", &MemoryStream::setBuffer);
}

void BindConnection(Lua::State& lua) {
    using Connection = NetworkInterfaceBase;
    using Text = std::optional<std::string>;
    // Registered without the "Torvane." prefix, unlike the other classes here. It has getters and
    // no constructor, so through this binding a script can look at a socket but not create one.
    lua.Class<TcpSocket>("TcpSocket")
        .Getter("connected", &TcpSocket::connected)
        .Getter("remoteEndPoint", &TcpSocket::remoteEndPoint);
    // This class has no constructor here; scripts create the derived TCP class and find these
    // methods through it. `ConnectCallback` returns its argument, so a script may wrap a function
    // in it, as one constructs a delegate, or pass the function directly. The optional strings let
    // a script pass nil: `reset(nil)` becomes `reset("")`.
    lua.Class<Connection>("Torvane.NetworkInterfaceBase")
        .StaticGetter("TCP_PACKET_MAX", [] { return Connection::TCP_PACKET_MAX; })
        .StaticGetter("UDP_PACKET_MAX", [] { return Connection::UDP_PACKET_MAX; })
        .StaticGetter("TCP_RECEIVE_MAX", [] { return Connection::TCP_RECEIVE_MAX; })
        .StaticGetter("UDP_RECEIVE_MAX", [] { return Connection::UDP_RECEIVE_MAX; })
        .StaticGetter("UDP_HELLO", [] { return Connection::UDP_HELLO; })
        .StaticGetter("UDP_HELLO_ACK", [] { return Connection::UDP_HELLO_ACK; })
        .Function("ConnectCallback", [](Connection::ConnectCallback callback) { return callback; })
        .Field("connected", &Connection::connected)
        .Method("connectTo",
                [](Connection& self, const Text& ip, int port, Connection::ConnectCallback callback, Text userData) {
                    // A nil address turns into an empty string, but `userData` stays optional, so
                    // `connectTo` can still tell nil from an empty text.
                    self.connectTo(ip.value_or(""), port, std::move(callback), std::move(userData));
                })
        .Method("reset", [](Connection& self, const Text& label) { self.reset(label.value_or("")); })
        .Method("sock", &Connection::sock)
        .Method("close", &Connection::close)
        .Method("packetReceiver", &Connection::packetReceiver)
        .Method("PacketSender", &Connection::PacketSender)
        .Method("valid", &Connection::valid)
        .Method("send", &Connection::send)
        .Method("process", &Connection::process)
        .Method("fileter", &Connection::fileter)
        .Method("setFilter", &Connection::setFilter);
    // The only connection class here that a script can construct. It adds no methods of its own
    // and relies on the base named as the second template argument, which is why that one is
    // registered first.
    lua.Class<NetworkInterfaceTCP, Connection>("Torvane.NetworkInterfaceTCP").Constructor();
}

// Receivers and senders are constructed from a connection, so a script needs the connection first.
// Message readers take no argument.
void BindTransport(Lua::State& lua) {
    // A lambda with a deduced return type never returns a reference, so the script gets the result
    // of `networkInterface` by value, whatever the member itself returns.
    lua.Class<PacketReceiverBase>("Torvane.PacketReceiverBase")
        .Method("networkInterface", [](PacketReceiverBase& self) { return self.networkInterface(); })
        .Method("process", &PacketReceiverBase::process)
        .Method("startRecv", &PacketReceiverBase::startRecv);
    // The parameter is the base type, so the constructor's signature accepts any connection class
    // derived from it.
    lua.Class<PacketReceiverTCP, PacketReceiverBase>("Torvane.PacketReceiverTCP")
        .Constructor<Ref<NetworkInterfaceBase>>();
    lua.Class<PacketSenderBase>("Torvane.PacketSenderBase")
        .Method("networkInterface", [](PacketSenderBase& self) { return self.networkInterface(); })
        .Method("send", &PacketSenderBase::send);
    lua.Class<PacketSenderTCP, PacketSenderBase>("Torvane.PacketSenderTCP").Constructor<Ref<NetworkInterfaceBase>>();
    // `process` is registered twice under one name: once as the member itself, and once for a
    // script that holds its data as a Lua string.
    lua.Class<MessageReaderBase>("Torvane.MessageReaderBase")
        .Method("process", &MessageReaderBase::process)
        .Method("process", [](MessageReaderBase& self, std::string_view datas, uint32_t offset, uint32_t length) {
            // The member wants a `Bytes` object, so one is made from the whole string for this
            // call, and `offset` and `length` are passed on unchanged. The temporary lives until
            // `process` returns; a reader that kept a reference to it would be left with a
            // dangling one.
            self.process(*MakeRef<Bytes>(AsBytes(datas)), offset, length);
        });
    lua.Class<MessageReaderTCP, MessageReaderBase>("Torvane.MessageReaderTCP").Constructor();
}

void BindFilters(Lua::State& lua) {
    // `decrypt` takes either a stream or a part of a buffer. The address of an overloaded member
    // is ambiguous, so each lambda picks one by its parameter types, and both go under the same
    // script name.
    lua.Class<EncryptionFilter>("Torvane.EncryptionFilter")
        .Method("encrypt", &EncryptionFilter::encrypt)
        .Method("decrypt", [](EncryptionFilter& self, MemoryStream& stream) { self.decrypt(stream); })
        .Method("decrypt", [](EncryptionFilter& self, Bytes& buffer, int startIndex,
                              int length) { self.decrypt(buffer, startIndex, length); })
        .Method("send", &EncryptionFilter::send)
        .Method("recv", &EncryptionFilter::recv);
    // Constructed without arguments, so a script cannot choose a key this way. Only `key` is
    // added; encrypting, decrypting, sending and receiving come from the base registration.
    lua.Class<BlowfishFilter, EncryptionFilter>("Torvane.BlowfishFilter")
        .Constructor()
        .Method("key", &BlowfishFilter::key);
}

}  // namespace

// The only function here that is visible outside, since the helpers sit in an unnamed namespace. A
// new group of classes needs its own call in this list, or scripts will not see it.
void BindNet(Lua::State& lua) {
    BindMemoryStream(lua);
    BindConnection(lua);
    BindTransport(lua);
    BindFilters(lua);
}
