/*
 * Lets scripts load protobuf descriptors at run time and turn tables into message bytes and back.
 * The pool and factory live with the machine, so types that one load call brings in can be used by
 * later encode and decode calls. FillMessage and PushMessage copy the fields; the code here finds
 * the type, handles the bytes and turns failures into script errors.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <lua.hpp>

#include "engine/lua/machine.h"
#include "engine/lua/modules/modules.h"
#include "engine/lua/modules/pb_messages.h"

namespace Lua {

namespace protobuf = google::protobuf;

// The factory works on the pool's descriptors, so the pool is declared first and thus destroyed
// last.
struct MessageTypes {
    protobuf::DescriptorPool pool;
    protobuf::DynamicMessageFactory factory{&pool};
};

namespace {

struct FirstProblem final : protobuf::DescriptorPool::ErrorCollector {
    void AddError(const std::string& file, const std::string& element, const protobuf::Message*, ErrorLocation,
                  const std::string& reason) override {
        if (text.empty()) text = fmt::format("{}: {}: {}", file, element, reason);
    }

    std::string text;
};

MessageTypes& Types(Stack stack) {
    std::shared_ptr<MessageTypes>& types = stack.machine().messageTypes;
    if (!types) types = std::make_shared<MessageTypes>();
    return *types;
}

bool Parse(protobuf::Message& message, ByteView bytes) {
    // Keeps the library from logging a failed parse, which the callers report as an error of their
    // own.
    const protobuf::LogSilencer quiet;
    return message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

std::unique_ptr<protobuf::Message> NewMessage(Stack stack) {
    const protobuf::Descriptor* type = Types(stack).pool.FindMessageTypeByName(std::string(stack.ToString(1)));
    if (!type) throw Error("no message type \"{}\" has been loaded", stack.ToString(1));
    // The prototype stays with the factory. New makes a message that the caller owns and must drop
    // before the factory goes.
    return std::unique_ptr<protobuf::Message>(Types(stack).factory.GetPrototype(type)->New());
}

int Load(Stack stack) {
    protobuf::FileDescriptorSet set;
    if (!Parse(set, Converter<ByteView>::Read(stack, 1))) throw Error("this is no descriptor set");
    // A file has to come after the files it imports, because the pool resolves them as it builds.
    // When one fails, those before it stay loaded.
    for (const protobuf::FileDescriptorProto& file : set.file()) {
        FirstProblem problem;
        if (!Types(stack).pool.BuildFileCollectingErrors(file, &problem)) throw Error(problem.text);
    }
    stack.PushBool(true);
    return 1;
}

int Encode(Stack stack) {
    const std::unique_ptr<protobuf::Message> message = NewMessage(stack);
    FillMessage(stack, 2, *message);
    if (!message->IsInitialized()) throw Error("required fields are missing: {}", message->InitializationErrorString());

    std::string bytes;
    {
        // The coded stream writes through a buffer and settles the string's final length in its
        // destructor, so the bytes are read only after this block.
        protobuf::io::StringOutputStream sink(&bytes);
        protobuf::io::CodedOutputStream coded(&sink);
        // Maps are written in the order of their keys, so equal tables give equal bytes.
        coded.SetSerializationDeterministic(true);
        message->SerializeToCodedStream(&coded);
    }
    stack.PushString(bytes);
    return 1;
}

int Decode(Stack stack) {
    const std::unique_ptr<protobuf::Message> message = NewMessage(stack);
    if (!Parse(*message, Converter<ByteView>::Read(stack, 2))) throw Error("the bytes are no {}", stack.ToString(1));
    PushMessage(stack, *message);
    return 1;
}

}  // namespace

int OpenPb(lua_State* thread) {
    constexpr luaL_Reg kFunctions[] = {
        {"load", [](lua_State* caller) { return CallNative(caller, "pb.load", Load); }},
        {"encode", [](lua_State* caller) { return CallNative(caller, "pb.encode", Encode); }},
        {"decode", [](lua_State* caller) { return CallNative(caller, "pb.decode", Decode); }},
        {},
    };
    luaL_register(thread, "pb", kFunctions);
    return 1;
}

}  // namespace Lua
