/*
 * Copies data between Lua tables and protobuf messages through descriptors and reflection, so the
 * same code serves different message types. On the way in, `FillMessage` goes over the
 * descriptor's fields, looks each up in the table and stores its value, and nested messages lead
 * back to `Fill`. On the way out, `PushMessage` builds a table field by field and calls itself for
 * nested messages. Indices on the way in must count from the bottom of the stack, since more
 * values are pushed while they are in use.
 */
#include "engine/lua/modules/pb_messages.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <lua.hpp>

#include "engine/base/text.h"
#include "engine/lua/convert.h"

namespace Lua {

namespace {

using google::protobuf::Message;
using google::protobuf::Reflection;
using Field = google::protobuf::FieldDescriptor;

void Fill(Stack stack, int index, Message& message, int depth);

/// Sets a single field, or adds to a repeated one.
template <class T>
void Store(Message& message, const Field& field, T value, void (Reflection::*set)(Message*, const Field*, T) const,
           void (Reflection::*add)(Message*, const Field*, T) const) {
    (message.GetReflection()->*(field.is_repeated() ? add : set))(&message, &field, std::move(value));
}

/// A map's key cannot be a boxed integer, so one that no number can hold is written in decimal.
uint64_t ReadBits64(Stack stack, int index) {
    if (stack.TypeAt(index) != Type::String) return stack.ToBits64(index);
    // The bits are what counts: "-1" becomes the `uint64_t` with all bits set, which the cast for
    // a signed field turns back into -1.
    if (const std::optional<int64_t> number = ParseInteger(stack.ToString(index))) return *number;
    stack.Mismatch(index, "number");
}

// A string must be one of the enum's names. A number is not compared with the declared values
// here, and `PushValue` has a way to hand such a number back.
int ReadEnum(Stack stack, int index, const Field& field) {
    const auto& type = *field.enum_type();
    const bool byName = stack.TypeAt(index) == Type::String;
    const auto* value = byName ? type.FindValueByName(std::string(stack.ToString(index))) : nullptr;
    if (byName && !value) throw Error("{} has no value {}", type.full_name(), stack.ToString(index));
    return byName ? value->number() : Converter<int>::Read(stack, index);
}

void FillValue(Stack stack, int index, Message& m, const Field& f, int depth) {
    using R = Reflection;
    switch (f.cpp_type()) {
        case Field::CPPTYPE_INT32:
            return Store(m, f, Converter<int32_t>::Read(stack, index), &R::SetInt32, &R::AddInt32);
        case Field::CPPTYPE_UINT32:
            return Store(m, f, Converter<uint32_t>::Read(stack, index), &R::SetUInt32, &R::AddUInt32);
        case Field::CPPTYPE_INT64: return Store(m, f, int64_t(ReadBits64(stack, index)), &R::SetInt64, &R::AddInt64);
        case Field::CPPTYPE_UINT64: return Store(m, f, ReadBits64(stack, index), &R::SetUInt64, &R::AddUInt64);
        case Field::CPPTYPE_FLOAT: return Store(m, f, float(stack.ToNumber(index)), &R::SetFloat, &R::AddFloat);
        case Field::CPPTYPE_DOUBLE: return Store(m, f, stack.ToNumber(index), &R::SetDouble, &R::AddDouble);
        case Field::CPPTYPE_BOOL: return Store(m, f, stack.ToBool(index), &R::SetBool, &R::AddBool);
        case Field::CPPTYPE_ENUM: return Store(m, f, ReadEnum(stack, index, f), &R::SetEnumValue, &R::AddEnumValue);
        case Field::CPPTYPE_STRING:
            return Store(m, f, std::string(AsText(Converter<ByteView>::Read(stack, index))), &R::SetString,
                         &R::AddString);
        case Field::CPPTYPE_MESSAGE: {
            const R& r = *m.GetReflection();
            // The nested message is filled in place, inside its parent. Making it first marks a
            // single field as present, so even an empty table leaves an empty message there rather
            // than none.
            return Fill(stack, index, f.is_repeated() ? *r.AddMessage(&m, &f) : *r.MutableMessage(&m, &f), depth + 1);
        }
    }
}

// The value must be on top of the stack: keys and items pushed from here are expected at `index +
// 1`.
void FillField(Stack stack, int index, Message& message, const Field& field, int depth) {
    if (!field.is_repeated()) return FillValue(stack, index, message, field, depth);
    if (stack.TypeAt(index) != Type::Table) stack.Mismatch(index, "table");
    if (field.is_map()) {
        // `lua_next` leaves the key at `index + 1` and the value at `index + 2`. Each round drops
        // all but the key, which must stay unchanged, as the next pair is found by it.
        for (stack.PushNil(); lua_next(stack.thread(), index); stack.SetTop(index + 1)) {
            Message& entry = *message.GetReflection()->AddMessage(&message, &field);
            FillValue(stack, index + 1, entry, *field.message_type()->map_key(), depth);
            FillValue(stack, index + 2, entry, *field.message_type()->map_value(), depth);
        }
        return;
    }
    // Cutting the stack back to the table after each item makes the next one land at `index + 1`
    // again.
    for (int position = 1, count = stack.Length(index); position <= count; ++position, stack.SetTop(index)) {
        stack.PushItem(index, position);
        FillValue(stack, index + 1, message, field, depth);
    }
}

void Fill(Stack stack, int index, Message& message, int depth) {
    constexpr int kMaxDepth = 64;
    // The outermost message has depth 0, so 64 levels may lie below it. Without a limit, a table
    // that contains itself could recurse endlessly through a message type that does the same. A
    // map's entry adds no level, only a message held as its value.
    if (depth > kMaxDepth) throw Error("nested too deeply");
    if (stack.TypeAt(index) != Type::Table) stack.Mismatch(index, "table");
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        const Field& field = *message.GetDescriptor()->field(i);
        const StackGuard guard(stack);
        stack.PushString(field.name());
        // A raw lookup runs no metamethods, so inherited values are not seen. As the loop follows
        // the descriptor, keys that name no field are passed over silently.
        lua_rawget(stack.thread(), index);
        try {
            if (!stack.IsNone(-1)) FillField(stack, stack.Top(), message, field, depth);
        } catch (const Error& error) {
            // Each level puts its field in front, so a failure in `b` inside `a` reads "a: b: "
            // and then the reason.
            throw Error("{}: {}", field.name(), error.what());
        }
    }
}

/// Pushes a single field, or item `i` of a repeated one.
void PushValue(Stack stack, const Message& m, const Field& f, int i) {
    const Reflection& r = *m.GetReflection();
    // A negative `i` selects the accessor for a single field. The choice has to match the field,
    // since reflection treats the wrong kind of accessor as a fatal error.
    const auto get = [&](auto single, auto repeated) { return i < 0 ? (r.*single)(m, &f) : (r.*repeated)(m, &f, i); };
    using R = Reflection;
    switch (f.cpp_type()) {
        case Field::CPPTYPE_INT32: return stack.PushNumber(get(&R::GetInt32, &R::GetRepeatedInt32));
        case Field::CPPTYPE_UINT32: return stack.PushNumber(get(&R::GetUInt32, &R::GetRepeatedUInt32));
        case Field::CPPTYPE_INT64: return stack.PushInteger64(get(&R::GetInt64, &R::GetRepeatedInt64), true);
        case Field::CPPTYPE_UINT64: return stack.PushInteger64(get(&R::GetUInt64, &R::GetRepeatedUInt64), false);
        case Field::CPPTYPE_FLOAT: return stack.PushNumber(get(&R::GetFloat, &R::GetRepeatedFloat));
        case Field::CPPTYPE_DOUBLE: return stack.PushNumber(get(&R::GetDouble, &R::GetRepeatedDouble));
        case Field::CPPTYPE_BOOL: return stack.PushBool(get(&R::GetBool, &R::GetRepeatedBool));
        case Field::CPPTYPE_STRING: return stack.PushString(get(&R::GetString, &R::GetRepeatedString));
        case Field::CPPTYPE_MESSAGE:
            return PushMessage(stack, i < 0 ? r.GetMessage(m, &f) : r.GetRepeatedMessage(m, &f, i));
        case Field::CPPTYPE_ENUM: {
            const int number = get(&R::GetEnumValue, &R::GetRepeatedEnumValue);
            const auto* value = f.enum_type()->FindValueByNumber(number);
            return value ? stack.PushString(value->name()) : stack.PushNumber(number);
        }
    }
}

void PushKey(Stack stack, const Message& entry) {
    PushValue(stack, entry, *entry.GetDescriptor()->map_key(), -1);
    // Keys of other kinds, such as strings and booleans, are already fit to index a table.
    if (!stack.IsInteger64(-1)) return;
    const auto key = static_cast<int64_t>(stack.ToBits64(-1));
    const bool isSigned = entry.GetDescriptor()->map_key()->cpp_type() == Field::CPPTYPE_INT64;
    constexpr int64_t kExact = int64_t{1} << 53;
    stack.SetTop(stack.Top() - 1);
    // Up to 2^53 a double holds every integer exactly, so 9007199254740992 stays a number and
    // 9007199254740993 becomes a string. An unsigned key from 2^63 on is negative in `key`; the
    // lower bound of 0 keeps it from passing for a small negative number.
    if (key <= kExact && key >= (isSigned ? -kExact : 0)) {
        stack.PushNumber(double(key));
    } else {
        stack.PushString(std::to_string(key));
    }
}

void PushRepeated(Stack stack, const Message& message, const Field& field) {
    const Reflection& reflection = *message.GetReflection();
    const int count = reflection.FieldSize(message, &field);
    stack.PushTable(field.is_map() ? 0 : count);
    for (int i = 0; i < count; ++i) {
        if (field.is_map()) {
            const Message& entry = reflection.GetRepeatedMessage(message, &field, i);
            PushKey(stack, entry);
            PushValue(stack, entry, *field.message_type()->map_value(), -1);
        } else {
            stack.PushNumber(i + 1);
            PushValue(stack, message, field, i);
        }
        lua_rawset(stack.thread(), -3);
    }
}

}  // namespace

// Adds to what the message holds: fields missing from the table keep their values, and repeated
// ones grow. When an error is thrown, whatever was stored before it stays.
void FillMessage(Stack stack, int index, Message& message) { Fill(stack, index, message, 0); }

void PushMessage(Stack stack, const Message& message) {
    stack.PushTable(0);
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        const Field& field = *message.GetDescriptor()->field(i);
        const bool absent = field.has_presence() && !message.GetReflection()->HasField(message, &field);
        // An unset field is still pushed if it declares a default, so an unset number with default
        // 7 arrives as 7. Members of a oneof are left out, or several would seem set at once.
        // Unset messages have no default and are skipped, which also ends the recursion for types
        // that contain themselves. Repeated fields have no presence, so an empty one gives an
        // empty table.
        if (absent && (!field.has_default_value() || field.containing_oneof())) continue;
        if (field.is_repeated()) {
            PushRepeated(stack, message, field);
        } else {
            PushValue(stack, message, field, -1);
        }
        lua_setfield(stack.thread(), -2, field.name().c_str());
    }
}

}  // namespace Lua
