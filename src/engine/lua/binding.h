/*
 * Converts shared lists, maps, callbacks, events, routines and layer masks between C++ and
 * scripts. A `Push` hands the script a counted object or a plain value, and a `Read` checks the
 * argument and turns it back. `PushGeneric` defines the class of a list, map, event slot or native
 * callback the first time one is pushed, with the operators that give it script syntax. Objects
 * are shared with the script, not copied, but a table becomes a new list, and a script function is
 * wrapped on its way in.
 */
#pragma once

#include "engine/base/list.h"
#include "engine/base/map.h"
#include "engine/lua/binder.h"
#include "engine/scene/layer_names.h"
#include "engine/scene/routine.h"

// What a bindings file includes: the binders and every conversion. Lists, maps, event slots and
// callbacks are classes of their own for each element type, bound when the first of them crosses.

namespace Lua {

namespace detail {

/// Pushes `record`, after calling `bind(binder)` if its class is still unknown.
template <class T, class Bind>
void PushGeneric(Stack stack, T* record, std::string (*name)(), Bind bind) {
    // A null record skips the binding and goes straight to `PushCounted`. `name` is a function, so
    // that the text is put together for the first object of a type and not for each one.
    if (record && !stack.IsBound(typeid(T))) {
        ClassRequest request = RequestFor<T, void>(name());
        request.isPublic = false;
        // The class is opened before `bind` adds to it, and both are done before the object is
        // pushed.
        bind(ClassBinder<T>(stack.machine(), OpenClass(stack.machine(), request)));
    }
    stack.PushCounted(record);
}

/// A position from 1, as an index from 0.
int IndexOfPosition(int position, int count);

// Constness and references are stripped first, so that `const T&` is named by the converter of
// `T`. No types give an empty string.
template <class... Types>
std::string NameList() {
    std::string names;
    (names.append(names.empty() ? "" : ", ").append(Converter<std::remove_cvref_t<Types>>::Name()), ...);
    return names;
}

/// A routine that a script holds until it starts it.
struct PendingRoutine final : Counted {
    // `Read` moves it out, so one such object hands over its routine once.
    Routine routine;
};

template <class Result>
Routine WithoutResult(RoutineOf<Result> routine) {
    // The parameter is taken by value and so lives in this coroutine's own frame for as long as it
    // is awaited. Dropping the result lets one `PendingRoutine` hold routines of any result type.
    co_await std::move(routine);
}

}  // namespace detail

/// A table is accepted too, and becomes a new list.
template <class T>
struct Converter<ListRef<T>> {
    static std::string Name() { return "List<" + Converter<T>::Name() + ">"; }
    static bool Is(Stack stack, int index) {
        return stack.IsNone(index) || stack.TypeAt(index) == Type::Table || detail::IsObject<List<T>>(stack, index);
    }
    // A `List` object comes back as itself, so both sides see later changes. A table is copied, so
    // changes made to it afterwards do not reach the list. Nil becomes a null list.
    static ListRef<T> Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        if (stack.TypeAt(index) == Type::Table) return MakeList(Converter<std::vector<T>>::Read(stack, index));
        return stack.IsNone(index) ? nullptr : &detail::ReadObject<List<T>>(stack, index);
    }
    static void Push(Stack stack, const ListRef<T>& list) { detail::PushGeneric(stack, list.Get(), Name, Bind); }

private:
    // `decltype(auto)` passes on exactly what `List::At` returns; plain `auto` would copy, and
    // "set" would then assign to the copy.
    static decltype(auto) At(List<T>& list, int position) {
        return list.At(detail::IndexOfPosition(position, list.Count()));
    }

    // Positions count from 1. For a list of 2, "entry" gives (2, item) at 2 and an empty pair at
    // 3, which tells a loop to stop, whereas "get" and "set" throw at 3. A list therefore grows
    // through "Add", not by assigning past its end.
    static void Bind(ClassBinder<List<T>> binder) {
        using Entry = std::pair<std::optional<int>, std::optional<T>>;
        binder.Method("Add", &List<T>::Add)
            .Method("RemoveAt", [](List<T>& list, int at) { list.RemoveAt(detail::IndexOfPosition(at, list.Count())); })
            .Method("Clear", &List<T>::Clear)
            .Operator("__len", &List<T>::Count)
            .Operator("get", [](List<T>& list, int at) -> T { return At(list, at); })
            .Operator("set", [](List<T>& list, int at, T item) { At(list, at) = std::move(item); })
            .Operator("entry",
                      [](List<T>& list, int at) { return at > list.Count() ? Entry() : Entry(at, At(list, at)); });
        // Both need to compare items, so lists of other types are bound without them.
        if constexpr (std::equality_comparable<T>) {
            binder.Method("Remove", &List<T>::Remove).Method("Contains", &List<T>::Contains);
        }
    }
};

/// An absent key reads as nil, and assigning nil removes a key.
template <class Key, class V>
struct Converter<MapRef<Key, V>> {
    using Bound = Map<Key, V>;

    static std::string Name() { return "Map<" + detail::NameList<Key, V>() + ">"; }
    // Unlike a list, a map is not accepted as a table: it must be a bound map or nil.
    static bool Is(Stack stack, int index) { return stack.IsNone(index) || detail::IsObject<Bound>(stack, index); }
    static Ref<Bound> Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        return stack.IsNone(index) ? nullptr : &detail::ReadObject<Bound>(stack, index);
    }
    static void Push(Stack stack, const Ref<Bound>& map) { detail::PushGeneric(stack, map.Get(), Name, Bind); }

private:
    // The value is copied out, so the script does not hold a pointer into the map.
    static std::optional<V> Get(Bound& map, Key key) {
        const V* value = map.Find(key);
        return value ? std::optional(*value) : std::nullopt;
    }

    static void Set(Bound& map, Key key, std::optional<V> value) {
        if (value) {
            map[key] = std::move(*value);
        } else {
            map.Remove(key);
        }
    }

    static std::pair<std::optional<Key>, std::optional<V>> Entry(Bound& map, int position) {
        // Past the last entry both halves are empty, as for lists; a position below 1 goes on to
        // `IndexOfPosition` and throws.
        if (position > map.Count()) return {};
        return map.entries()[detail::IndexOfPosition(position, map.Count())];
    }

    static void Bind(ClassBinder<Bound> binder) {
        binder.Method("Remove", &Bound::Remove)
            .Method("Clear", &Bound::Clear)
            .Operator("__len", &Bound::Count)
            .Operator("get", Get)
            .Operator("set", Set)
            .Operator("entry", Entry);
    }
};

/// A script function comes back as itself; a callback of the program's becomes a value that can be called.
template <class Result, class... Args>
struct Converter<Callback<Result(Args...)>> {
    using Bound = Callback<Result(Args...)>;
    using Target = typename Bound::Target;

    static std::string Name() { return "function(" + detail::NameList<Args...>() + ")"; }
    static bool Is(Stack stack, int index) {
        return Converter<Function>::Is(stack, index) || detail::IsObject<Target>(stack, index);
    }
    static Bound Read(Stack stack, int index) {
        if (stack.IsNone(index)) return nullptr;
        // A native target that comes back from a script is used again as it is, not wrapped a
        // second time.
        if (detail::IsObject<Target>(stack, index))
            return Bound(Ref<Target>(&detail::ReadObject<Target>(stack, index)));
        return Bound(Ref<Target>(MakeRef<Script>(Converter<Function>::Read(stack, index))));
    }
    static void Push(Stack stack, const Bound& callback) {
        if (!callback) return stack.PushNil();
        // Unwraps what `Read` wrapped, so a script gets its own function back and not an object
        // around it.
        if (const Ref<Script> script = callback.target().template As<Script>()) return script->function.Push(stack);
        // Other targets become objects with "__call", which takes a counted reference to the
        // target for the length of the call.
        detail::PushGeneric(stack, callback.target().Get(), Name, [](ClassBinder<Target> binder) {
            binder.Operator("__call",
                            [](Target& target, Args... args) { return Bound(Ref<Target>(&target))(args...); });
        });
    }

private:
    struct Script final : Target {
        explicit Script(Function function) : function(std::move(function)) {}

        Result Call(Args... args) override { return function.Call<Result>(args...); }
        bool Ended() const override { return !function; }
        bool SameAs(const Target& other) const override {
            // Each `Read` makes a new `Script`, so one function read twice gives two objects.
            // Comparing the functions inside makes them equal, where comparing addresses would
            // not. Any other kind of target fails the cast and is unequal.
            const auto* twin = dynamic_cast<const Script*>(&other);
            return twin && twin->function == function;
        }

        Function function;
    };
};

template <class... Args>
struct Converter<Event<Args...>> {
    using Slot = typename Event<Args...>::Slot;

    static std::string Name() { return "Event(" + detail::NameList<Args...>() + ")"; }
    // Pushes the event's slot, so handlers that a script adds land in the event itself. There is
    // no `Read`: a field of this type is assigned a callback instead, as `Assigned` says.
    static void Push(Stack stack, const Event<Args...>& event) {
        detail::PushGeneric(stack, event.slot().Get(), Name, [](ClassBinder<Slot> binder) {
            binder.Method("Add", &Slot::Add)
                .Method("Remove", &Slot::Remove)
                .Method("Clear", &Slot::Clear)
                .Operator("__len", &Slot::Count)
                .Operator("__call", &Slot::Raise);
        });
    }
};

template <class Result>
struct Converter<RoutineOf<Result>> {
    static std::string Name() { return "Routine"; }
    // Nil is not accepted here, unlike for lists and maps.
    static bool Is(Stack stack, int index) { return detail::IsObject<detail::PendingRoutine>(stack, index); }
    static Routine Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        return std::move(detail::ReadObject<detail::PendingRoutine>(stack, index).routine);
    }
    // `pending` keeps the new object alive until the stack has it; the routine is moved inside,
    // not started by the script's receiving it.
    static void Push(Stack stack, RoutineOf<Result> routine) {
        const auto pending = MakeRef<detail::PendingRoutine>();
        pending->routine = detail::WithoutResult(std::move(routine));
        stack.PushCounted(pending.Get());
    }
};

// `Name` and `Is` come from the counted type; just the wrapping in a handle differs.
template <>
struct Converter<RoutineHandle> : Converter<Ref<RunningRoutine>> {
    static RoutineHandle Read(Stack stack, int index) { return Converter<Ref<RunningRoutine>>::Read(stack, index); }
    static void Push(Stack stack, const RoutineHandle& handle) { stack.PushCounted(handle.routine().Get()); }
};

/// Its bits, as a number with or without a sign.
template <>
struct Converter<LayerMask> : Converter<int> {
    static LayerMask Read(Stack stack, int index) {
        // The range spans both readings of 32 bits: 4294967295 and -1 pass, and the cast makes
        // them the same mask. Numbers beyond either end are left to `ToInteger` to refuse.
        return static_cast<int>(stack.ToInteger(index, INT32_MIN, UINT32_MAX));
    }
    static void Push(Stack stack, LayerMask mask) { stack.PushNumber(mask.bits); }
};

}  // namespace Lua
