#pragma once

#include "engine/base/event.h"
#include "engine/lua/member.h"
#include "engine/lua/state.h"

namespace Lua {

namespace detail {

struct ClassRequest {
    std::string name;
    const std::type_info* type = nullptr;
    const std::type_info* base = nullptr;
    bool (*isInstance)(const Object&) = nullptr;
    bool isRecord = false;
    /// Whether scripts get a table of that name.
    bool isPublic = true;
};

/// Finds the class, or defines it.
const ClassInfo& OpenClass(Machine& machine, const ClassRequest& request);
/// A second member of one name and role is an overload: a call takes the first that its arguments fit.
void AddMember(Machine& machine, const ClassInfo& owner, Role role, std::string_view name, Member* adopted);
/// Gives each member the note and the names, which are written as "target, data, forward".
void NoteMembers(const std::vector<Member*>& members, std::string_view argumentNames, std::string_view note);

template <class T, class Base>
ClassRequest RequestFor(std::string_view name) {
    static_assert(std::derived_from<T, Object>, "bind a plain struct with ValueType");
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>);
    return {std::string(name), &typeid(T), std::is_void_v<Base> ? nullptr : &typeid(Base),
            [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
            std::derived_from<T, Counted>};
}

/// What a script assigns to a field of type `T`.
template <class T>
struct Assigned {
    using Type = T;
};

template <class... Args>
struct Assigned<Event<Args...>> {
    using Type = Callback<void(Args...)>;
};

}  // namespace detail

/// Adds members that need no object. Conversions are deduced from each signature; where a member's
/// own does not suit (a default argument, an out-argument), bind a lambda.
template <class Self>
class StaticBinder {
public:
    StaticBinder(Machine& machine, const ClassInfo& info) : machine_(machine), info_(info) {}

    template <class F>
    Self& Function(std::string_view name, F function) {
        return Add(Role::Function, name, function);
    }

    /// A field of a service's state, or what a function returns a reference to.
    template <class V, class State>
    Self& Variable(std::string_view name, V State::*field) {
        return Variable(name, [field]() -> V& { return Service<State>().*field; });
    }
    template <std::invocable F>
    Self& Variable(std::string_view name, F locate) {
        using V = std::remove_reference_t<std::invoke_result_t<F>>;
        return StaticProperty(name, locate,
                              [locate](typename detail::Assigned<V>::Type value) { locate() = std::move(value); });
    }

    template <class V, class State>
    Self& StaticGetter(std::string_view name, V State::*field) {
        return StaticGetter(name, [field]() -> const V& { return Service<State>().*field; });
    }
    template <std::invocable F>
    Self& StaticGetter(std::string_view name, F getter) {
        return Add(Role::StaticGetter, name, getter);
    }

    template <class Get, class Set>
    Self& StaticProperty(std::string_view name, Get getter, Set setter) {
        StaticGetter(name, getter);
        return Add(Role::StaticSetter, name, setter);
    }

    /// Says what the member just bound does, for the reference: both halves of a field, one overload.
    Self& Note(std::string_view text) { return Note({}, text); }
    /// The same, with the names of its arguments, as "target, data, forward".
    Self& Note(std::string_view argumentNames, std::string_view text) {
        detail::NoteMembers(unnoted_, argumentNames, text);
        unnoted_.clear();
        return static_cast<Self&>(*this);
    }

protected:
    /// `kPure` tells that `function` is the binder's own, which only reads or writes a field.
    template <bool kPure = false, class F>
    Self& Add(Role role, std::string_view name, F function) {
        Member* member = detail::NewMember<kPure>(function);
        detail::AddMember(machine_, info_, role, name, member);
        if (!unnoted_.empty() && unnoted_.back()->name != name) unnoted_.clear();
        unnoted_.push_back(member);
        return static_cast<Self&>(*this);
    }

private:
    Machine& machine_;
    const ClassInfo& info_;
    /// The members of the last name, since the last note.
    std::vector<Member*> unnoted_;
};

class Binder final : public StaticBinder<Binder> {
public:
    using StaticBinder::StaticBinder;
};

/// Adds the members of a class. Wherever a method is asked for, a function or lambda that takes `T&` first will do.
template <class T>
class ClassBinder final : public StaticBinder<ClassBinder<T>> {
public:
    using StaticBinder<ClassBinder>::StaticBinder;

    /// Offers `T.New(...)` and `T(...)`.
    template <class... Args>
    ClassBinder& Constructor() {
        if constexpr (std::derived_from<T, Counted>) {
            return this->Function("New", [](Args... args) { return MakeRef<T>(std::move(args)...); });
        } else {
            return this->Function("New", [](Args... args) { return T{args...}; });
        }
    }

    template <class F>
    ClassBinder& Method(std::string_view name, F method) {
        return this->Add(Role::Method, name, method);
    }

    /// Read and write.
    template <class V, class Owner>
    ClassBinder& Field(std::string_view name, V Owner::*field) {
        Getter(name, field);
        return this->template Add<true>(Role::Setter, name, [field](T& self, typename detail::Assigned<V>::Type value) {
            self.*field = std::move(value);
        });
    }

    /// Read only, from a field or a method.
    template <class F>
    ClassBinder& Getter(std::string_view name, F getter) {
        if constexpr (std::is_member_object_pointer_v<F>) {
            return this->template Add<true>(Role::Getter, name,
                                            [getter](T& self) -> const auto& { return self.*getter; });
        } else {
            return this->Add(Role::Getter, name, getter);
        }
    }

    template <class Get, class Set>
    ClassBinder& Property(std::string_view name, Get getter, Set setter) {
        Getter(name, getter);
        return this->Add(Role::Setter, name, setter);
    }

    /// A metamethod such as "__add". Derived classes do not inherit it.
    template <class F>
    ClassBinder& Operator(std::string_view name, F function) {
        return this->Add(Role::Operator, name, function);
    }
};

template <class T, class Base>
ClassBinder<T> State::Class(std::string_view name) {
    return {*machine_, detail::OpenClass(*machine_, detail::RequestFor<T, Base>(name))};
}

template <class T>
ClassBinder<T> State::ValueType(std::string_view name) {
    return {*machine_, detail::OpenClass(*machine_, {std::string(name), &typeid(T)})};
}

}  // namespace Lua
