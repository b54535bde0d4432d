/*
 * Decides how each kind of C++ type crosses to and from Lua, by way of one `Converter`
 * specialization per kind. `Name` serves error messages, `Is` tests a stack slot, `Read` converts
 * it or throws, and `Push` puts a value on the stack; kinds that only travel towards the scripts
 * lack `Is` and `Read`. Wrappers such as optionals and vectors hand their contents to the
 * converter of the inner type, so they nest. Objects travel in boxes, and the helpers in `detail`
 * check the box's class and whether its object still lives.
 */
#pragma once

#include <array>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/callback.h"
#include "engine/base/enum_names.h"
#include "engine/lua/value.h"

// The conversions of plain values and objects. binding.h adds lists, maps, events and routines.

namespace Lua {

namespace detail {

/// The `T` that a box stands for; null when it stands for something else or is destroyed.
template <class T>
T* ObjectIn(const Box& box) {
    Object* object = box.object();
    // When the bound class is known to extend `T`, the cheap cast is enough. The dynamic cast
    // covers an object boxed under a base class whose real type is `T`. Both pass null through,
    // which is how a destroyed object yields null.
    return box.boundClass->Extends(typeid(T)) ? static_cast<T*>(object) : dynamic_cast<T*>(object);
}

/// The object at `index`, which must be a living `T`.
template <class T>
T& ReadObject(Stack stack, int index) {
    const Box* box = stack.BoxAt(index);
    if (T* object = box ? ObjectIn<T>(*box) : nullptr) return *object;
    // Comes before the mismatch, so that a destroyed object is reported as missing and not as the
    // wrong type.
    if (box && box->boundClass->isInstance && !box->object()) ThrowMissingObject(true);
    // `Mismatch` must not return, since nothing is returned after it.
    stack.Mismatch(index, TypeName(typeid(T)));
}

template <class T>
bool IsObject(Stack stack, int index) {
    const Box* box = stack.BoxAt(index);
    // The class test alone is enough, so a destroyed object still counts as a `T` here, though
    // `ReadObject` throws for it.
    return box && (box->boundClass->Extends(typeid(T)) || ObjectIn<T>(*box));
}

/// Gives an error that `read` throws a heading such as "argument 2".
template <class Read>
decltype(auto) ReadAs(const char* what, int number, Read&& read) {
    try {
        return read();
    } catch (const Error& error) {
        // Headings nest from the inside out: a NaN in the third item of a list passed second reads
        // "argument 2: item 3: expected number, got NaN".
        throw Error("{} {}: {}", what, number, error.what());
    }
}

/// The name under which a value type is bound.
std::string ValueTypeName(const std::type_info& type);

}  // namespace detail

/// A value type, bound with `State::Value`: it is copied each time it crosses.
template <class T>
struct Converter {
    // This is the primary template, so a type that no specialization takes ends up here and is
    // stopped at compile time.
    static_assert(std::is_trivially_destructible_v<T> && std::is_class_v<T> && alignof(T) <= 8,
                  "this type cannot cross to the scripts: pass a Handle or a Ref, or include binding.h");

    // `FastValue` in fast_call.h looks for this to tell bound value types from types with a
    // conversion of their own.
    static constexpr bool kIsValueType = true;

    static std::string Name() { return detail::ValueTypeName(typeid(T)); }
    static bool Is(Stack stack, int index) {
        const Box* box = stack.BoxAt(index);
        return box && box->boundClass->type == &typeid(T);
    }
    // The reference points into the script's own box, so writing through it changes the value the
    // script holds. The type must match exactly; a derived type is refused.
    static T& Read(Stack stack, int index) {
        Box* box = stack.BoxAt(index);
        if (!box || box->boundClass->type != &typeid(T)) stack.Mismatch(index, Name());
        return *static_cast<T*>(box->value());
    }
    static void Push(Stack stack, T value) { new (stack.PushValue(typeid(T), sizeof(T))) T(value); }
};

// A full specialization wins over the one for integers, which `bool` would also satisfy, so it
// stays a boolean and does not become a number.
template <>
struct Converter<bool> {
    static std::string Name() { return "boolean"; }
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::Bool; }
    static bool Read(Stack stack, int index) { return stack.ToBool(index); }
    static void Push(Stack stack, bool value) { stack.PushBool(value); }
};

/// A 64-bit integer, `size_t` included, reaches the scripts boxed.
template <std::integral T>
struct Converter<T> {
    static std::string Name() { return sizeof(T) == 8 ? "int64" : "integer"; }
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::Number || stack.IsInteger64(index); }
    static T Read(Stack stack, int index) {
        // No range check applies here: the 64 bits are taken as they are and read as signed or
        // unsigned according to `T`.
        if constexpr (sizeof(T) == 8) return static_cast<T>(stack.ToBits64(index));
        // The limits of `T` go along as the accepted range, 0 and 255 for `uint8_t`, and the
        // narrowing cast relies on the result lying within them.
        return static_cast<T>(stack.ToInteger(index, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static void Push(Stack stack, T value) {
        // The sign travels beside the bits, because -1 as `int64_t` and the largest `uint64_t`
        // have the same ones.
        if constexpr (sizeof(T) == 8) return stack.PushInteger64(static_cast<uint64_t>(value), std::is_signed_v<T>);
        stack.PushNumber(static_cast<double>(value));
    }
};

/// A `float` from a script is never NaN, though it may be infinite. A `double` is taken as it is.
template <std::floating_point T>
struct Converter<T> {
    static std::string Name() { return "number"; }
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::Number; }
    static T Read(Stack stack, int index) {
        const double number = stack.ToNumber(index);
        if (std::is_same_v<T, float> && number != number) throw Error("expected number, got NaN");
        return static_cast<T>(number);
    }
    static void Push(Stack stack, T value) { stack.PushNumber(value); }
};

template <class E>
    requires std::is_enum_v<E>
struct Converter<E> {
    static std::string Name() { return TypeName(typeid(E)); }
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::Number; }
    static E Read(Stack stack, int index) {
        const int value = Converter<int>::Read(stack, index);
        // `Is` accepts any number, so this is where a stray one is caught. For an enum with values
        // 0 to 4, a 7 reads well as an `int` and then throws.
        if (!IsEnumValue<E>(value)) throw Error("{} is no {}", value, Name());
        return static_cast<E>(value);
    }
    static void Push(Stack stack, E value) { stack.PushNumber(static_cast<int>(value)); }
};

template <class T>
    requires std::same_as<T, std::string> || std::same_as<T, std::string_view> || std::same_as<T, const char*>
struct Converter<T> {
    static std::string Name() { return "string"; }
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::String; }
    // A `std::string` copies the text, but a `string_view` or `const char*` only refers to it and
    // must not outlive the script's string.
    static T Read(Stack stack, int index) { return T(stack.ToString(index)); }
    static void Push(Stack stack, std::string_view text) { stack.PushString(text); }
};

template <>
struct Converter<std::nullptr_t> {
    static void Push(Stack stack, std::nullptr_t) { stack.PushNil(); }
};

template <class T>
struct Converter<std::optional<T>> {
    static std::string Name() { return Converter<T>::Name() + "?"; }
    static bool Is(Stack stack, int index) { return stack.IsNone(index) || Converter<T>::Is(stack, index); }
    static std::optional<T> Read(Stack stack, int index) {
        // Nil is settled before the inner converter sees it, so an optional `Handle` comes back
        // empty and not as a null handle inside a filled optional.
        if (stack.IsNone(index)) return std::nullopt;
        return Converter<T>::Read(stack, index);
    }
    static void Push(Stack stack, const std::optional<T>& value) {
        if (value) {
            Converter<T>::Push(stack, *value);
        } else {
            stack.PushNil();
        }
    }
};

/// A destroyed object arrives as a handle that tests false, and leaves as nil.
template <class T>
struct Converter<Handle<T>> {
    static std::string Name() { return TypeName(typeid(T)); }
    static bool Is(Stack stack, int index) { return stack.IsNone(index) || detail::IsObject<T>(stack, index); }
    static Handle<T> Read(Stack stack, int index) {
        if (stack.IsNone(index)) return nullptr;
        const Box* box = stack.BoxAt(index);
        // A box that has a handle but no object any more keeps its id; going on to `ReadObject`
        // would throw instead.
        if (box && box->handle != HandleId() && !box->object()) return Handle<T>::FromId(box->handle);
        return &detail::ReadObject<T>(stack, index);
    }
    static void Push(Stack stack, Handle<T> handle) { stack.PushTracked(handle.id()); }
};

/// Lists, maps and callbacks have conversions of their own (binding.h).
template <class T>
struct Converter<Ref<T>> {
    // Lets fast_call.h accept these references and leave those with other conversions to the
    // stack.
    static constexpr bool kIsRecord = true;

    static std::string Name() { return TypeName(typeid(T)); }
    static bool Is(Stack stack, int index) { return stack.IsNone(index) || detail::IsObject<T>(stack, index); }
    static Ref<T> Read(Stack stack, int index) {
        // Unlike a `Handle`, a `Ref` cannot stand for a destroyed object, so `ReadObject` throws
        // for one.
        return stack.IsNone(index) ? nullptr : &detail::ReadObject<T>(stack, index);
    }
    static void Push(Stack stack, const Ref<T>& record) { stack.PushCounted(record.Get()); }
};

/// So that `this` can be handed to a script.
template <std::derived_from<Object> T>
struct Converter<T*> {
    using Reference = std::conditional_t<std::derived_from<T, Tracked>, Handle<T>, Ref<T>>;
    static std::string Name() { return Converter<Reference>::Name(); }
    static void Push(Stack stack, T* object) { Converter<Reference>::Push(stack, object); }
};

/// Good for the length of the call.
template <>
struct Converter<ByteView> {
    static std::string Name() { return "Bytes or string"; }
    static bool Is(Stack stack, int index) {
        return stack.TypeAt(index) == Type::String || detail::IsObject<Bytes>(stack, index);
    }
    static ByteView Read(Stack stack, int index) {
        if (stack.TypeAt(index) == Type::String) return AsBytes(stack.ToString(index));
        return detail::ReadObject<Bytes>(stack, index).All();
    }
};

/// An array is a table from 1.
template <class T>
struct Converter<std::vector<T>> {
    static std::string Name() { return "{" + Converter<T>::Name() + "}"; }
    // Looks at the table alone and not at its items, so `Read` can still throw for an item of the
    // wrong type.
    static bool Is(Stack stack, int index) { return stack.TypeAt(index) == Type::Table; }
    static std::vector<T> Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, "table");
        std::vector<T> items;
        for (int position = 1, count = stack.Length(index); position <= count; ++position) {
            // Nothing else in the loop takes the pushed item off again. `guard.top()` is the
            // height before the push, so the item lies one above it.
            const StackGuard guard(stack);
            stack.PushItem(index, position);
            detail::ReadAs("item", position, [&] { items.push_back(Converter<T>::Read(stack, guard.top() + 1)); });
        }
        return items;
    }
    static void Push(Stack stack, const std::vector<T>& items) {
        stack.PushTable(static_cast<int>(items.size()));
        // `Top()` gives the table's absolute position, which stays right while items are pushed
        // above it; a relative index would shift.
        WriteBack(stack, stack.Top(), items);
    }
    static void WriteBack(Stack stack, int index, const std::vector<T>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            Converter<T>::Push(stack, items[i]);
            // Shifts from C++ to Lua counting: three items fill positions 1, 2 and 3, and later
            // positions of an existing table are left alone.
            stack.PopIntoItem(index, static_cast<int>(i) + 1);
        }
    }
};

template <class T, size_t N>
struct Converter<std::array<T, N>> {
    static std::string Name() { return Converter<std::vector<T>>::Name(); }
    static void Push(Stack stack, const std::array<T, N>& items) {
        Converter<std::vector<T>>::Push(stack, {items.begin(), items.end()});
    }
};

template <std::derived_from<Value> T>
struct Converter<T> {
    static constexpr bool kAny = std::is_same_v<T, Value>;
    // Whatever is not `Table` counts as a function here, so a further subclass of `Value` would
    // need its own case.
    static constexpr Type kType = std::is_same_v<T, Table> ? Type::Table : Type::Function;

    static std::string Name() { return kAny ? "any" : kType == Type::Table ? "table" : "function"; }
    // Nil passes for tables and functions too, so a reader must be ready for an empty one.
    static bool Is(Stack stack, int index) { return kAny || stack.IsNone(index) || stack.TypeAt(index) == kType; }
    static T Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        return T(stack, index);
    }
    static void Push(Stack stack, const T& value) { value.Push(stack); }
};

}  // namespace Lua
