#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "engine/lua/convert.h"

// The direct road into a member. A member that only reads, or that the binder made for a field, and whose
// arguments and result are numbers, booleans, value types or objects, is also a plain C function, which the
// scripts call through the virtual machine's foreign function interface; the compiler turns that call into
// a native one, with no stack in between. Such a function runs under compiled code, so it must never throw
// and never reach the scripts: what went wrong waits in `FastCalls`, and the script that made the call
// settles it (support.cpp). Arguments that do not suit are left to the usual road, which says what is wrong.

namespace Lua {

namespace detail {

/// What a direct call left for the script that made it. One serves them all.
struct FastCalls {
    /// The script reads `status` after each call and sets it back to `kDone`. It knows the codes by these names.
    enum Status : int { kDone, kRefused, kFailed, kPending, kReachedScripts };
    friend constexpr auto EnumNames(Status) {
        return NumberedNames("done", "refused", "failed", "pending", "reachedScripts");
    }

    /// Drops what a call that its script abandoned before settling it left behind (a hook raised in between).
    void Forget() {
        status = kDone;
        error.clear();
        pendingRecord = nullptr;
        pendingObject = {};
    }

    int status = kDone;
    /// Direct calls under way; the scripts cannot be reached meanwhile.
    int depth = 0;
    bool reachedScripts = false;
    /// The state is closing, and the usual road refuses every call.
    bool closing = false;
    /// How many calls took the direct road, for tests.
    uint64_t count = 0;
    std::string error;
    /// A result that has no script value yet, for the usual road to push.
    Ref<Counted> pendingRecord;
    HandleId pendingObject;
};

/// No registry place is 0, so that the scripts give none without looking.
inline constexpr int kNoPlace = 0;

template <class T>
concept FastNumber = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                     (!std::is_integral_v<T> || sizeof(T) < 8);

/// A value type that `State::ValueType` binds, as opposed to any type that has a conversion of its own.
template <class T>
concept FastValue = std::is_class_v<T> && !std::derived_from<T, Object> && std::is_trivially_destructible_v<T> &&
                    Converter<T>::kIsValueType;

/// How a parameter of type `P` crosses: `kKind` tells the scripts what to check first ('n' a number, 'b' a
/// boolean, 'o' an object, 'h' an object or nil, 'v' a value type), `Type` is what the C function takes,
/// and `Read` turns it into what the member takes, or refuses it. Other types take the stack.
template <class P>
struct FastArgument {
    static constexpr char kKind = 0;
};

/// A parameter that the member could change as an out-argument goes by the stack, which writes it back.
template <class P>
concept ByValue = !std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>;

template <class P>
    requires ByValue<P> && std::is_same_v<std::remove_cvref_t<P>, bool>
struct FastArgument<P> {
    static constexpr char kKind = 'b';
    static constexpr const char* kType = "bool";
    using Type = bool;
    using Held = bool;
    static bool Read(bool value, bool& held) { return held = value, true; }
    static bool Pass(bool held) { return held; }
};

template <class P>
    requires ByValue<P> && FastNumber<std::remove_cvref_t<P>>
struct FastArgument<P> {
    using T = std::remove_cvref_t<P>;
    static constexpr char kKind = 'n';
    static constexpr const char* kType = "double";
    using Type = double;
    using Held = T;

    /// The same rules as the stack's conversions.
    static bool Read(double number, T& held) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::is_same_v<T, float> && number != number) return false;
            held = static_cast<T>(number);
        } else {
            using Integer = std::conditional_t<std::is_enum_v<T>, int, T>;
            const double whole = std::trunc(number);
            if (!(whole >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
                  whole <= static_cast<double>(std::numeric_limits<Integer>::max()))) {
                return false;
            }
            if constexpr (std::is_enum_v<T>) {
                if (!IsEnumValue<T>(static_cast<int>(whole))) return false;
            }
            held = static_cast<T>(static_cast<Integer>(whole));
        }
        return true;
    }
    static T Pass(T held) { return held; }
};

/// The scripts have made sure that the pointer is one of the boxes, of any class.
template <class P>
    requires std::derived_from<std::remove_cvref_t<P>, Object> && std::is_reference_v<P>
struct FastArgument<P> {
    using T = std::remove_cvref_t<P>;
    static constexpr char kKind = 'o';
    static constexpr const char* kType = "void*";
    using Type = void*;
    using Held = T*;
    static bool Read(void* box, T*& held) { return (held = ObjectIn<T>(*static_cast<const Box*>(box))) != nullptr; }
    static T& Pass(T* held) { return *held; }
};

template <class T>
struct FastArgument<Handle<T>> {
    static constexpr char kKind = 'h';
    static constexpr const char* kType = "void*";
    using Type = void*;
    using Held = Handle<T>;
    static bool Read(void* pointer, Handle<T>& held) {
        if (!pointer) return held = nullptr, true;
        const Box& box = *static_cast<const Box*>(pointer);
        if (box.handle != HandleId() && !box.object()) return held = Handle<T>::FromId(box.handle), true;
        T* object = ObjectIn<T>(box);
        held = object;
        return object != nullptr;
    }
    static Handle<T> Pass(Handle<T> held) { return held; }
};

template <class T>
    requires Converter<Ref<T>>::kIsRecord
struct FastArgument<Ref<T>> {
    static constexpr char kKind = 'h';
    static constexpr const char* kType = "void*";
    using Type = void*;
    using Held = Ref<T>;
    static bool Read(void* pointer, Ref<T>& held) {
        if (!pointer) return held = nullptr, true;
        T* object = ObjectIn<T>(*static_cast<const Box*>(pointer));
        held = object;
        return object != nullptr;
    }
    static Ref<T>&& Pass(Ref<T>& held) { return std::move(held); }
};

template <class T>
struct FastArgument<const Handle<T>&> : FastArgument<Handle<T>> {};
template <class T>
struct FastArgument<const Ref<T>&> : FastArgument<Ref<T>> {};

/// The script's own bytes, as on the usual road.
template <class P>
    requires FastValue<std::remove_cvref_t<P>>
struct FastArgument<P> {
    using T = std::remove_cvref_t<P>;
    static constexpr char kKind = 'v';
    static constexpr const char* kType = "void*";
    using Type = void*;
    using Held = T*;
    static bool Read(void* pointer, T*& held) {
        auto* box = static_cast<Box*>(pointer);
        if (box->boundClass->type != &typeid(T)) return false;
        held = static_cast<T*>(box->value());
        return true;
    }
    static T& Pass(T* held) { return *held; }
};

/// How a result of type `R` comes back: `kKind` is 'x' for one that the interface converts as the stack
/// would, '0' for none and 'o' for an object, which comes back as the registry place of its script value.
template <class R>
struct FastResult {
    static constexpr char kKind = 0;
};

template <>
struct FastResult<void> {
    static constexpr char kKind = '0';
    static constexpr const char* kType = "void";
    using Type = void;
};

template <>
struct FastResult<bool> {
    static constexpr char kKind = 'x';
    static constexpr const char* kType = "bool";
    using Type = bool;
    static bool From(bool value, FastCalls&, const Machine&) { return value; }
};

template <FastNumber R>
struct FastResult<R> {
    static constexpr char kKind = 'x';
    static constexpr const char* kType = "double";
    using Type = double;
    static double From(R value, FastCalls&, const Machine&) {
        if constexpr (std::is_enum_v<R>) return static_cast<int>(value);
        return static_cast<double>(value);
    }
};

/// Boxed, like the stack's.
template <std::integral R>
    requires(sizeof(R) == 8)
struct FastResult<R> {
    static constexpr char kKind = 'x';
    static constexpr const char* kType = std::is_signed_v<R> ? "int64_t" : "uint64_t";
    using Type = std::conditional_t<std::is_signed_v<R>, int64_t, uint64_t>;
    static Type From(R value, FastCalls&, const Machine&) { return static_cast<Type>(value); }
};

template <class T>
struct FastResult<Handle<T>> {
    static constexpr char kKind = 'o';
    static constexpr const char* kType = "int";
    using Type = int;
    static int From(Handle<T> handle, FastCalls& calls, const Machine& machine) {
        if (!handle) return kNoPlace;
        if (const int place = Stack::PlaceOf(machine, handle.id())) return place;
        calls.pendingObject = handle.id();
        calls.status = FastCalls::kPending;
        return kNoPlace;
    }
};

template <class T>
    requires Converter<Ref<T>>::kIsRecord
struct FastResult<Ref<T>> {
    static constexpr char kKind = 'o';
    static constexpr const char* kType = "int";
    using Type = int;
    static int From(const Ref<T>& record, FastCalls& calls, const Machine& machine) {
        if (!record) return kNoPlace;
        if (const int place = Stack::PlaceOf(machine, *record)) return place;
        calls.pendingRecord = record;
        calls.status = FastCalls::kPending;
        return kNoPlace;
    }
};

template <std::derived_from<Object> T>
struct FastResult<T*> : FastResult<typename Converter<T*>::Reference> {};

/// Whether a member of that result and those parameters can take the direct road.
template <class R, class... Ps>
inline constexpr bool kFastForm = FastResult<R>::kKind != 0 && ((FastArgument<Ps>::kKind != 0) && ...);

/// The C type of the function, for the interface.
template <class R, class... Ps>
std::string FastType() {
    std::string type = std::string(FastResult<R>::kType) + " (*)(const void*";
    ((type += ", ", type += FastArgument<Ps>::kType), ...);
    return type + ")";
}

}  // namespace detail

}  // namespace Lua
