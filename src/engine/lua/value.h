#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/lua/stack.h"

namespace Lua {

namespace detail {

/// Throws the script error on top of the stack.
[[noreturn]] void ThrowTopError(Stack stack);

/// Runs `work`, which uses the main stack outside every protected call. Any step that makes a value may
/// find no memory, which the virtual machine raises as a Lua error with nobody to catch it; here it becomes an
/// Error of this call. LuaJIT lets C++ catch a Lua error so, with its message on the stack; finalisers raise
/// nothing (guards.cpp).
template <class Work>
decltype(auto) Unprotected(Stack stack, Work&& work) {
    try {
        return work();
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        // Only a Lua error is no std::exception. Its message is read after the catch block.
    }
    ThrowTopError(stack);
}

}  // namespace detail

/// A script value that the program keeps. Copies share one reference. It tests false when it is nil,
/// when any copy was released, and once its state is closed; a table or function then throws when used.
/// Calling its templates needs convert.h.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    /// Keeps the value at `index`.
    Value(Stack stack, int index);

    explicit operator bool() const;
    /// Lets go of the script value now, for every copy.
    void Release();
    Type type() const;
    /// The same table, function or object.
    bool operator==(const Value& other) const;

    /// Throws when the value is no `T`.
    template <class T>
    T As() const {
        const Stack stack = MainStack();
        const StackGuard guard(stack);
        Push(stack);
        return detail::Unprotected(stack, [&]() -> T { return Converter<T>::Read(stack, guard.top() + 1); });
    }

    /// Pushes nil when this tests false.
    void Push(Stack stack) const;

protected:
    /// The open state's main stack. Throws when there is no open state.
    static Stack MainStack();
    /// Pushes the value, or throws when this tests false.
    void PushPresent(Stack stack) const;
    /// The same on the main stack, for a call: with the error handler below it, unless the call is the
    /// outermost one. Gives the height to go back to, and the function's place.
    Stack PushForCall(int& top, int& function) const;

    /// An argument that is an object: a tracked object's handle, or a record.
    struct ObjectArgument {
        HandleId handle;
        const Counted* record;
    };
    /// Calls the function with `count` objects, each of which has its script value already, from
    /// outside every script, and with a stack height that it need not look up. Gives false, having
    /// done nothing, where that does not hold.
    bool CallWithObjects(const ObjectArgument* objects, int count) const;
    /// The same for a count that the compiler knows, once the state's own checks have passed.
    template <int Count>
    bool CallWithObjects(Machine& machine, const ObjectArgument* objects) const;

private:
    struct Reference;
    Ref<Reference> reference_;
};

namespace detail {

/// What a script reads an argument of type `T` as: a string literal is a string, an object's pointer the object.
template <class T>
void PushAny(Stack stack, const T& value) {
    Converter<std::decay_t<const T>>::Push(stack, value);
}

template <class T>
constexpr bool kIsObjectArgument = false;
template <class T>
constexpr bool kIsObjectArgument<Handle<T>> = true;
template <class T>
    requires Converter<Ref<T>>::kIsRecord
constexpr bool kIsObjectArgument<Ref<T>> = true;

/// Leaves the error handler on the stack for `FinishCall`, unless the call is the outermost one.
void BeginCall(Stack stack);
/// Calls the function at `function` with the values above it, which its results replace. A script
/// error is thrown with its file, line and traceback.
void FinishCall(Stack stack, int function, int arguments, int results);

}  // namespace detail

class Function : public Value {
public:
    using Value::Value;

    /// An error in the script is thrown here. The script may release this reference meanwhile.
    template <class Result = void, class... Args>
    Result Call(const Args&... args) const {
        // The way by which the program hands objects to a handler: a hit, a death, a pick-up.
        if constexpr (std::is_void_v<Result> && sizeof...(Args) != 0 && (detail::kIsObjectArgument<Args> && ...)) {
            const ObjectArgument objects[] = {ObjectOf(args)...};
            if (CallWithObjects(objects, sizeof...(Args))) return;
        }
        struct {
            int top, function;
        } frame;
        const Stack stack = PushForCall(frame.top, frame.function);
        // Without a guard's two calls: this is the way by which the program calls every handler of the scripts.
        try {
            return detail::Unprotected(stack, [&]() -> Result {
                (detail::PushAny(stack, args), ...);
                detail::FinishCall(stack, frame.function, sizeof...(Args), std::is_void_v<Result> ? 0 : 1);
                if constexpr (std::is_void_v<Result>) {
                    if (frame.function != frame.top + 1) stack.SetTop(frame.top);
                } else {
                    Result result = Converter<Result>::Read(stack, frame.function);
                    stack.SetTop(frame.top);
                    return result;
                }
            });
        } catch (...) {
            stack.SetTop(frame.top);
            throw;
        }
    }

private:
    template <class T>
    static ObjectArgument ObjectOf(const Handle<T>& handle) {
        return {handle.id(), nullptr};
    }
    template <class T>
    static ObjectArgument ObjectOf(const Ref<T>& record) {
        return {HandleId(), record.Get()};
    }
};

class Table : public Value {
public:
    using Value::Value;

    /// An empty table in the open state.
    static Table New();

    /// Honours `__index`, so an instance finds the functions of its class. Throws when the field is no `T`.
    template <class T = Value, class Key>
    T Get(const Key& key) const {
        const Stack stack = MainStack();
        const StackGuard guard(stack);
        PushPresent(stack);
        return detail::Unprotected(stack, [&]() -> T {
            detail::PushAny(stack, key);
            Index(stack);
            return Converter<T>::Read(stack, stack.Top());
        });
    }

    /// Both give none when the field holds anything else. `GetTable` follows a dotted path.
    Function GetFunction(std::string_view name) const;
    Table GetTable(std::string_view path) const;

    /// Without metamethods.
    template <class Key, class T>
    void Set(const Key& key, const T& value) const {
        const Stack stack = MainStack();
        const StackGuard guard(stack);
        PushPresent(stack);
        detail::Unprotected(stack, [&] {
            detail::PushAny(stack, key);
            detail::PushAny(stack, value);
            RawSet(stack);
        });
    }

    /// Every key and value, in the table's own order, which differs from run to run.
    std::vector<std::pair<Value, Value>> Entries() const;

private:
    /// With a table and a key on top, pushes the field.
    static void Index(Stack stack);
    static void RawSet(Stack stack);
    template <class T>
    T GetIf(Type type, std::string_view name) const;
};

}  // namespace Lua
