#pragma once

#include <concepts>

#include "engine/base/codecs.h"
#include "engine/base/kind.h"

class Component;
class SceneObject;

/// The list of a class's fields, from which files are loaded, templates copied and views bound.
/// A class gives it in a static member:
///
///     void Lamp::Describe(Description<Lamp>& d) {
///         d.Base<Light>().Field("flicker", &Lamp::flicker).Field("bulb", &Lamp::bulb);
///     }
///
/// A field that is not listed keeps its default in a copy. See `Codec` for what a field may be.
template <class T>
class Description {
public:
    explicit Description(Kind& kind) : kind_(kind) {}

    /// Everything that the base class lists.
    template <class Parent>
        requires std::derived_from<T, Parent> && std::derived_from<Parent, Object>
    Description& Base() {
        Description<Parent> parent(kind_);
        Parent::Describe(parent);
        return *this;
    }

    template <class Value, class Owner>
    Description& Field(std::string_view name, Value Owner::*member) {
        Kind::Field& field = kind_.fields.emplace_back(Kind::Field{name});
        field.load = [member](void* record, const Source& source) { Read(source, Self(record).*member); };
        field.copy = [member](void* to, const void* from, const CopyMap& copies) {
            CopyValue(Self(to).*member, Self(const_cast<void*>(from)).*member, copies);
        };
        if constexpr (requires(Value& value, Tracked& object) { Codec<Value>::Link(value, object); }) {
            field.link = [member](void* record, Tracked& object) {
                return Codec<Value>::Link(Self(record).*member, object);
            };
            field.isLinked = [member](void* record) { return bool(Self(record).*member); };
            field.linksObject = std::is_same_v<Value, Handle<SceneObject>>;
        }
        return *this;
    }

    /// A base class that has a codec of its own, as one field.
    template <class Parent>
    Description& BaseField(std::string_view name) {
        Kind::Field& field = kind_.fields.emplace_back(Kind::Field{name});
        field.load = [](void* record, const Source& source) { Read<Parent>(source, Self(record)); };
        field.copy = [](void* to, const void* from, const CopyMap& copies) {
            CopyValue<Parent>(Self(to), Self(const_cast<void*>(from)), copies);
        };
        return *this;
    }

    /// A method without arguments that can be found by name: a button's handler, an animation event.
    template <class Function>
    Description& Method(std::string_view name, Function method) {
        kind_.methods.push_back({name, [method](void* record) { std::invoke(method, Self(record)); }});
        return *this;
    }

    /// Runs on each record that has been loaded, and refuses it by throwing. It may take the record's `Source`.
    template <class Function>
    Description& Check(Function check) {
        kind_.checks.push_back([check](void* record, [[maybe_unused]] const Source& source) {
            if constexpr (std::invocable<Function, T&>) {
                std::invoke(check, Self(record));
            } else {
                std::invoke(check, Self(record), source);
            }
        });
        return *this;
    }

private:
    static T& Self(void* record) {
        if constexpr (std::derived_from<T, Object>) {
            return static_cast<T&>(*static_cast<Object*>(record));
        } else {
            return *static_cast<T*>(record);
        }
    }

    Kind& kind_;
};

namespace detail {

/// `Owner` is the class itself, or the nearest base class that has a description.
template <class Owner>
void Describe(Kind& kind, void (*describe)(Description<Owner>&)) {
    Description<Owner> description(kind);
    describe(description);
}

template <class T>
Kind MakeKind() {
    Kind kind{TypeName(typeid(T)), &typeid(T)};
    if constexpr (requires { &T::Describe; }) Describe(kind, &T::Describe);
    if constexpr (std::derived_from<T, Object>) {
        kind.isInstance = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        kind.isComponent = std::is_base_of_v<Component, T>;
        if constexpr (std::default_initializable<T>) kind.make = []() -> Object* { return new T(); };
    }
    return kind;
}

}  // namespace detail

template <class T>
const Kind& KindOf() {
    static const Kind kind = detail::MakeKind<T>();
    return kind;
}

/// Lets files and scripts name these classes, by the names they have in the code.
template <class... Classes>
void RegisterKinds() {
    (Kinds::Register(KindOf<Classes>()), ...);
}
