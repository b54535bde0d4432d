#pragma once

#include <tuple>

#include "engine/lua/fast_call.h"

namespace Lua {

/// How scripts reach a member. The support script knows these by name.
enum class Role { Function, Method, Getter, Setter, StaticGetter, StaticSetter, Operator };
constexpr auto EnumNames(Role) {
    return NumberedNames("Function", "Method", "Getter", "Setter", "StaticGetter", "StaticSetter", "Operator");
}

/// One thing that scripts can call.
class Member {
public:
    using TypeNamer = std::string (*)();

    struct Parameter {
        bool (*accepts)(Stack stack, int index);
        TypeNamer typeName;
    };

    /// Both lists are constants, and end with an empty entry.
    Member(const Parameter* parameters, const TypeNamer* results);
    virtual ~Member();

    /// Takes the arguments from the stack and returns the number of results.
    virtual int Call(Stack stack) const = 0;
    bool Accepts(Stack stack) const;
    /// The types of the arguments, the object itself included, and of the results.
    std::vector<std::string> Parameters() const;
    std::vector<std::string> Results() const;

    std::string owner;
    std::string name;
    std::string fullName;
    /// One line on what the member does and what it takes, for the reference, and the names of its
    /// arguments, the object itself left out.
    std::string note;
    std::vector<std::string> argumentNames;
    Role role = Role::Function;
    Machine* machine = nullptr;
    const Member* nextOverload = nullptr;

    /// The direct road, when there is one: a C function that takes this member first, its C type, what
    /// the scripts check each argument for, and the kind of its result (fast_call.h).
    const void* fastFunction = nullptr;
    std::string fastType;
    std::string fastKinds;
    char fastResult = 0;
    detail::FastCalls* fastCalls = nullptr;

private:
    const Parameter* parameters_;
    const TypeNamer* results_;
};

namespace detail {

template <class... Types>
struct TypeList {
    using Indices = std::index_sequence_for<Types...>;
};

/// The result and the parameters of anything that can be called; a method's first is its object.
template <class F>
struct Signature : Signature<decltype(&F::operator())>::WithoutObject {};

template <class R, class... Args, bool kNoexcept>
struct Signature<R (*)(Args...) noexcept(kNoexcept)> {
    using Result = R;
    using Parameters = TypeList<Args...>;
    static constexpr bool kReads = false;
};

template <class R, class C, class... Args, bool kNoexcept>
struct Signature<R (C::*)(Args...) noexcept(kNoexcept)> : Signature<R (*)(C&, Args...)> {
    using WithoutObject = Signature<R (*)(Args...)>;
};

/// A const method only reads, as far as the binder can tell.
template <class R, class C, class... Args, bool kNoexcept>
struct Signature<R (C::*)(Args...) const noexcept(kNoexcept)> : Signature<R (C::*)(Args...)> {
    static constexpr bool kReads = true;
};

/// An argument for a parameter of type `P`. A reference to an object or to a value type is the
/// script's own; a reference to an array is written back.
template <class P>
struct Argument {
    using T = std::remove_cvref_t<P>;
    using Stored = std::conditional_t<std::is_same_v<P, T&>, decltype(Converter<T>::Read(std::declval<Stack>(), 0)), T>;

    static std::string Name() { return Converter<T>::Name(); }
    static bool Is(Stack stack, int index) { return Converter<T>::Is(stack, index); }
    static Stored Read(Stack stack, int index) { return Converter<T>::Read(stack, index); }
    static void Finish(Stack stack, int index, const T& value) {
        if constexpr (std::is_same_v<P, T&> && !std::is_reference_v<Stored>) {
            Converter<T>::WriteBack(stack, index, value);
        }
    }
};

template <class P>
    requires std::derived_from<std::remove_cvref_t<P>, Object>
struct Argument<P> {
    using T = std::remove_cvref_t<P>;
    using Stored = T&;

    static std::string Name() { return TypeName(typeid(T)); }
    static bool Is(Stack stack, int index) { return IsObject<T>(stack, index); }
    static T& Read(Stack stack, int index) { return ReadObject<T>(stack, index); }
    static void Finish(Stack, int, const T&) {}
};

/// A tuple or a pair is several results.
template <class R>
struct Returned {
    static constexpr Member::TypeNamer kNames[] = {Converter<R>::Name, nullptr};
    template <class V>
    static int Push(Stack stack, V&& result) {
        Converter<R>::Push(stack, std::forward<V>(result));
        return 1;
    }
};

template <>
struct Returned<void> {
    static constexpr Member::TypeNamer kNames[] = {nullptr};
};

template <class... Rs>
struct Returned<std::tuple<Rs...>> {
    static constexpr Member::TypeNamer kNames[] = {Converter<Rs>::Name..., nullptr};
    static int Push(Stack stack, const std::tuple<Rs...>& results) {
        std::apply([&](const Rs&... result) { (Converter<Rs>::Push(stack, result), ...); }, results);
        return sizeof...(Rs);
    }
};

template <class A, class B>
struct Returned<std::pair<A, B>> : Returned<std::tuple<A, B>> {};

[[noreturn]] void ThrowBadArgument(const Member& member, int index, const Error& error);

// What follows is instantiated for each of some thousand members, so it does without the standard
// library's tuple, invoke and smart pointers: they would double the time that bindings take to compile.

template <class P>
[[gnu::always_inline]] inline typename Argument<P>::Stored ReadArgument(const Member& member, Stack stack, int index) {
    try {
        return Argument<P>::Read(stack, index);
    } catch (const Error& error) {
        ThrowBadArgument(member, index, error);
    }
}

template <size_t kIndex, class P>
struct HeldArgument {
    typename Argument<P>::Stored value;
};

template <class... Held>
struct HeldArguments : Held... {};

template <class F, class Self, class... Rest>
    requires std::is_member_function_pointer_v<F>
decltype(auto) Invoke(F method, Self&& self, Rest&&... rest) {
    return (self.*method)(static_cast<Rest&&>(rest)...);
}

template <class F, class... Args>
    requires(!std::is_member_function_pointer_v<F>)
decltype(auto) Invoke(const F& function, Args&&... args) {
    return function(static_cast<Args&&>(args)...);
}

template <size_t kIndex, class P>
struct FastHeld {
    typename FastArgument<P>::Held value{};
};

/// The direct road into a `BoundMember`: reads the arguments as the stack would, or refuses them, and
/// leaves whatever goes wrong in `FastCalls`.
template <class Bound, class R, class Parameters, class Indices>
struct DirectCall;

template <class Bound, class R, class... Ps, size_t... I>
struct DirectCall<Bound, R, TypeList<Ps...>, std::index_sequence<I...>> {
    using Fast = FastResult<std::remove_cvref_t<R>>;
    using Result = typename Fast::Type;

    /// An object or a value argument comes as the address of a box's bytes, which is safe to read: the script
    /// found a userdata that wears a box's metatable (support.cpp), which only a box can, since the program's
    /// `debug.setmetatable` gives none to nil, a light or an empty userdata, nor takes one from a box (guards.cpp).
    /// What class that box is of is left to `FastArgument`, as on the usual road.
    static Result Call(const Member* self, typename FastArgument<Ps>::Type... arguments) noexcept {
        const auto& member = static_cast<const Bound&>(*self);
        FastCalls& calls = *member.fastCalls;
        [[maybe_unused]] std::conditional_t<std::is_void_v<Result>, char, Result> result{};
        if (calls.status != FastCalls::kDone) [[unlikely]]
            calls.Forget();
        ++calls.depth;
        try {
            [[maybe_unused]] HeldArguments<FastHeld<I, Ps>...> held;
            if (calls.closing || !(FastArgument<Ps>::Read(arguments, held.FastHeld<I, Ps>::value) && ...)) {
                calls.status = FastCalls::kRefused;
            } else if constexpr (std::is_void_v<Result>) {
                ++calls.count;
                Invoke(member.function(), FastArgument<Ps>::Pass(held.FastHeld<I, Ps>::value)...);
            } else {
                ++calls.count;
                result = Fast::From(Invoke(member.function(), FastArgument<Ps>::Pass(held.FastHeld<I, Ps>::value)...),
                                    calls, *member.machine);
            }
        } catch (const std::exception& error) {
            calls.status = FastCalls::kFailed;
            calls.error = error.what();
        }
        --calls.depth;
        if (std::exchange(calls.reachedScripts, false)) calls.status = FastCalls::kReachedScripts;
        if constexpr (!std::is_void_v<Result>) return result;
    }
};

template <class F, class R, class Parameters, class Indices, bool kFast>
class BoundMember;

template <class F, class R, class... Ps, size_t... I, bool kFast>
class BoundMember<F, R, TypeList<Ps...>, std::index_sequence<I...>, kFast> final : public Member {
public:
    explicit BoundMember(F function) : Member(kParameters, Results::kNames), function_(function) {
        if constexpr (kFast) {
            fastFunction = reinterpret_cast<const void*>(
                &DirectCall<BoundMember, R, TypeList<Ps...>, std::index_sequence<I...>>::Call);
            fastType = FastType<std::remove_cvref_t<R>, Ps...>();
            fastKinds = {FastArgument<Ps>::kKind...};
            fastResult = FastResult<std::remove_cvref_t<R>>::kKind;
        }
    }

    int Call([[maybe_unused]] Stack stack) const override {
        // Braces read the arguments in order.
        [[maybe_unused]] HeldArguments<HeldArgument<I, Ps>...> held{{ReadArgument<Ps>(*this, stack, I + 1)}...};
        int results = 0;
        if constexpr (std::is_void_v<R>) {
            Invoke(function_, static_cast<Ps&&>(held.HeldArgument<I, Ps>::value)...);
        } else {
            results = Results::Push(stack, Invoke(function_, static_cast<Ps&&>(held.HeldArgument<I, Ps>::value)...));
        }
        (Argument<Ps>::Finish(stack, I + 1, held.HeldArgument<I, Ps>::value), ...);
        return results;
    }

    const F& function() const { return function_; }

private:
    using Results = Returned<std::remove_cvref_t<R>>;
    static constexpr Parameter kParameters[] = {{Argument<Ps>::Is, Argument<Ps>::Name}..., {}};

    F function_;
};

/// The caller owns the result. `kPure` tells that `function` only reads or writes a field; otherwise a
/// member takes the direct road only when it is a const method that returns something.
template <bool kPure = false, class F>
Member* NewMember(F function) {
    using Parameters = typename Signature<F>::Parameters;
    using Result = typename Signature<F>::Result;
    constexpr bool kFast = []<class... Ps>(TypeList<Ps...>) {
        // A const method that returns nothing is called for what it does, which may reach further than its object.
        constexpr bool kReads = Signature<F>::kReads && !std::is_void_v<Result>;
        return (kPure || kReads) && kFastForm<std::remove_cvref_t<Result>, Ps...>;
    }(Parameters());
    return new BoundMember<F, Result, Parameters, typename Parameters::Indices, kFast>(function);
}

}  // namespace detail

}  // namespace Lua
