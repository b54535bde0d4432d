#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "engine/lua/convert.h"

namespace Lua {

/// How scripts reach a member. The support script knows these by number.
enum class Role { Function, Method, Getter, Setter, StaticGetter, StaticSetter, Operator };

/// One thing that scripts can call.
class Member {
public:
    virtual ~Member() = default;

    /// Takes the arguments from the stack and returns the number of results.
    virtual int Call(Stack stack) const = 0;
    virtual bool Accepts(Stack stack) const = 0;
    /// The types of the arguments, the object itself included, and of the results.
    virtual std::vector<std::string> Parameters() const = 0;
    virtual std::vector<std::string> Results() const = 0;

    std::string owner;
    std::string name;
    std::string fullName;
    Role role = Role::Function;
    Machine* machine = nullptr;
    const Member* nextOverload = nullptr;
};

namespace detail {

template <class... Types>
struct TypeList {};

/// The result and the parameters of anything that can be called; a method's first is its object.
template <class F>
struct Signature : Signature<decltype(&F::operator())>::WithoutObject {};

template <class R, class... Args, bool kNoexcept>
struct Signature<R (*)(Args...) noexcept(kNoexcept)> {
    using Result = R;
    using Parameters = TypeList<Args...>;
};

template <class R, class C, class... Args, bool kNoexcept>
struct Signature<R (C::*)(Args...) noexcept(kNoexcept)> : Signature<R (*)(C&, Args...)> {
    using WithoutObject = Signature<R (*)(Args...)>;
};

template <class R, class C, class... Args, bool kNoexcept>
struct Signature<R (C::*)(Args...) const noexcept(kNoexcept)> : Signature<R (C::*)(Args...)> {};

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
    static std::vector<std::string> Names() { return {Converter<R>::Name()}; }
    template <class V>
    static int Push(Stack stack, V&& result) {
        Converter<R>::Push(stack, std::forward<V>(result));
        return 1;
    }
};

template <>
struct Returned<void> {
    static std::vector<std::string> Names() { return {}; }
};

template <class... Rs>
struct Returned<std::tuple<Rs...>> {
    static std::vector<std::string> Names() { return {Converter<Rs>::Name()...}; }
    static int Push(Stack stack, const std::tuple<Rs...>& results) {
        std::apply([&](const Rs&... result) { (Converter<Rs>::Push(stack, result), ...); }, results);
        return sizeof...(Rs);
    }
};

template <class A, class B>
struct Returned<std::pair<A, B>> : Returned<std::tuple<A, B>> {};

[[noreturn]] void ThrowBadArgument(const Member& member, int index, const Error& error);

template <class F, class R, class Parameters>
class BoundMember;

template <class F, class R, class... Ps>
class BoundMember<F, R, TypeList<Ps...>> final : public Member {
public:
    explicit BoundMember(F function) : function_(function) {}

    int Call(Stack stack) const override { return Call(stack, std::index_sequence_for<Ps...>()); }

    bool Accepts([[maybe_unused]] Stack stack) const override {
        [[maybe_unused]] int index = 0;
        const bool allRead = stack.Top() <= static_cast<int>(sizeof...(Ps)) || role == Role::Operator;
        return allRead && (Argument<Ps>::Is(stack, ++index) && ...);
    }

    std::vector<std::string> Parameters() const override { return {Argument<Ps>::Name()...}; }
    std::vector<std::string> Results() const override { return Returned<std::remove_cvref_t<R>>::Names(); }

private:
    template <class P>
    typename Argument<P>::Stored Read(Stack stack, int index) const {
        try {
            return Argument<P>::Read(stack, index);
        } catch (const Error& error) {
            ThrowBadArgument(*this, index, error);
        }
    }

    template <size_t... I>
    int Call([[maybe_unused]] Stack stack, std::index_sequence<I...>) const {
        // Braces read the arguments in order.
        [[maybe_unused]] std::tuple<typename Argument<Ps>::Stored...> args{Read<Ps>(stack, I + 1)...};
        int results = 0;
        if constexpr (std::is_void_v<R>) {
            std::invoke(function_, static_cast<Ps&&>(std::get<I>(args))...);
        } else {
            results = Returned<std::remove_cvref_t<R>>::Push(
                stack, std::invoke(function_, static_cast<Ps&&>(std::get<I>(args))...));
        }
        (Argument<Ps>::Finish(stack, I + 1, std::get<I>(args)), ...);
        return results;
    }

    F function_;
};

template <class F>
std::unique_ptr<Member> MakeMember(F function) {
    return std::make_unique<BoundMember<F, typename Signature<F>::Result, typename Signature<F>::Parameters>>(function);
}

}  // namespace detail

}  // namespace Lua
