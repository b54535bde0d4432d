#pragma once

#include <type_traits>

#include "engine/base/handle.h"
#include "engine/base/ref.h"

template <class Signature>
class Callback;

/// A stored function: a lambda, a free function, a script function, or `{this, &Class::Method}`.
///
/// Copies share one target and never allocate. A call keeps its target alive, so a callback may
/// replace or clear itself. A callback ends with its owner (a destroyed component, a closed script
/// state): it then tests false, and calling it does nothing. Calling an empty one throws.
template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    struct Target : Counted {
        virtual Result Call(Args... args) = 0;
        virtual bool Ended() const { return false; }
        virtual bool SameAs(const Target& other) const { return this == &other; }
    };

    Callback() = default;
    Callback(std::nullptr_t) {}
    explicit Callback(Ref<Target> target) : target_(std::move(target)) {}

    template <class Function>
        requires(!std::is_same_v<Function, Callback> && std::is_invocable_r_v<Result, Function&, Args...>)
    Callback(Function function) : target_(MakeRef<Unowned<Function>>(std::move(function))) {}

    /// `function` is a method of `owner`, or a lambda that is only safe to call while `owner` lives.
    /// A tracked owner is watched; a counted one is kept alive.
    template <std::derived_from<Object> Owner, class Function>
    Callback(Owner* owner, Function function) : target_(MakeRef<Owned<Owner, Function>>(owner, std::move(function))) {}

    explicit operator bool() const { return target_ && !target_->Ended(); }

    Result operator()(Args... args) const {
        const Ref<Target> running = target_;
        if (running->Ended()) return Result();
        return running->Call(std::forward<Args>(args)...);
    }

    /// Equal when both call the same function on the same object. A lambda equals only its copies.
    bool operator==(const Callback& other) const {
        return target_ == other.target_ || (target_ && other.target_ && target_->SameAs(*other.target_));
    }

    const Ref<Target>& target() const { return target_; }

private:
    template <class Function>
    struct Unowned final : Target {
        explicit Unowned(Function function) : function(std::move(function)) {}

        Result Call(Args... args) override { return static_cast<Result>(function(std::forward<Args>(args)...)); }

        bool SameAs(const Target& other) const override {
            if constexpr (std::is_pointer_v<Function>) {
                const auto* twin = dynamic_cast<const Unowned*>(&other);
                return twin && twin->function == function;
            }
            return false;
        }

        Function function;
    };

    template <class Owner, class Function>
    struct Owned final : Target {
        static constexpr bool kIsMethod = std::is_member_function_pointer_v<Function>;

        Owned(Owner* owner, Function function) : owner(owner), function(std::move(function)) {}

        Result Call(Args... args) override {
            if constexpr (kIsMethod) {
                return static_cast<Result>(((*owner).*function)(std::forward<Args>(args)...));
            } else {
                return static_cast<Result>(function(std::forward<Args>(args)...));
            }
        }

        bool Ended() const override { return !owner; }

        bool SameAs(const Target& other) const override {
            if constexpr (kIsMethod) {
                const auto* twin = dynamic_cast<const Owned*>(&other);
                return twin && twin->owner == owner && twin->function == function;
            }
            return false;
        }

        std::conditional_t<std::is_base_of_v<Tracked, Owner>, Handle<Owner>, Ref<Owner>> owner;
        Function function;
    };

    Ref<Target> target_;
};

using Action = Callback<void()>;
