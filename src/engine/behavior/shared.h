#pragma once

#include <string>

#include "engine/scene/layer_names.h"
#include "engine/scene/scene_object.h"

/// A value that the tasks of one tree, or of all trees, share by name.
class SharedVariable : public Counted {
public:
    /// Takes the value of another variable of the same kind.
    virtual void CopyFrom(const SharedVariable& other) = 0;
};

/// A kind of variable is a class derived from this one, so that a tree file can name it.
template <class T>
class SharedValue : public SharedVariable {
public:
    using Type = T;

    static void Describe(Description<SharedValue>& d) { d.Field("value", &SharedValue::value); }

    void CopyFrom(const SharedVariable& other) override { value = dynamic_cast<const SharedValue&>(other).value; }

    T value{};
};

class SharedBool final : public SharedValue<bool> {};
class SharedInt final : public SharedValue<int> {};
class SharedFloat final : public SharedValue<float> {};
class SharedString final : public SharedValue<std::string> {};
class SharedVector2 final : public SharedValue<Vec2> {};
class SharedVector3 final : public SharedValue<Vec3> {};
class SharedTransform final : public SharedValue<Handle<Transform>> {};
/// Any component.
class SharedObject final : public SharedValue<Handle<Component>> {};
class SharedSceneObject final : public SharedValue<Handle<SceneObject>> {};
class SharedSceneObjectList final : public SharedValue<std::vector<Handle<SceneObject>>> {};

/// Variables by name.
class Variables {
public:
    /// None when there is no such variable, or it is of another kind.
    template <class Variable = SharedVariable>
    Ref<Variable> Find(const std::string& name) {
        const Ref<SharedVariable>* found = byName_.Find(name);
        return found ? found->As<Variable>() : nullptr;
    }

    /// Adds the variable when it is absent. Otherwise the one that is there takes its value, so that the
    /// fields that are bound to it see the change; that throws when it is of another kind.
    void Set(const std::string& name, Ref<SharedVariable> variable);

    template <class Variable>
    void SetValue(const std::string& name, typename Variable::Type value) {
        Ref<Variable> variable = Find<Variable>(name);
        if (!variable) Set(name, variable = MakeRef<Variable>());
        variable->value = std::move(value);
    }

    const auto& entries() const { return byName_.entries(); }

private:
    Map<std::string, Ref<SharedVariable>> byName_;
};

/// The variables of all trees.
Variables& GlobalVariables();

/// A task's field that holds a value of its own, or is bound to a variable: `Shared<SharedFloat> speed = 2`.
/// Copies share the value.
template <class Variable>
class Shared {
public:
    using Type = typename Variable::Type;

    Shared() = default;
    Shared(Type value) { variable_->value = std::move(value); }

    Type& operator*() const { return variable_->value; }

private:
    friend struct Codec<Shared>;

    Ref<Variable> variable_ = MakeRef<Variable>();
};

/// A task's field that is bound to a variable of any kind; at first to none.
struct SharedAny {
    Ref<SharedVariable> variable;
};

namespace detail {

/// The variable that {"variable": name} or {"global": name} binds to; none for any other JSON.
Ref<SharedVariable> BoundVariable(const Source& source, const Kind& kind);

}  // namespace detail

template <class Variable>
struct Codec<Shared<Variable>> {
    static void Load(Shared<Variable>& field, const Source& source) {
        const Ref<SharedVariable> bound = detail::BoundVariable(source, KindOf<Variable>());
        if (bound) {
            field.variable_ = bound.As<Variable>();
        } else {
            Read(source, *field);
        }
    }
};

/// A binding, or a variable written in place.
template <>
struct Codec<SharedAny> {
    static void Load(SharedAny& field, const Source& source);
};
