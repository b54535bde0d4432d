#pragma once

#include <string>

#include "engine/behavior/task.h"

// Labels for the fields of tasks. They have no effect on the game.

/// An attribute whose name is one for its whole class: the last that was given.
template <class Attribute>
struct SharedlyNamed : FieldDrawerAttribute {
    explicit SharedlyNamed(std::string label) { name() = std::move(label); }

    static std::string& name() {
        struct Name {
            std::string text;
        };
        return Service<Name>().text;
    }
};

template <class Number>
struct BoundsAttribute : SharedlyNamed<BoundsAttribute<Number>> {
    BoundsAttribute(Number min, Number max, std::string name)
        : SharedlyNamed<BoundsAttribute>(std::move(name)), min(min), max(max) {}

    Number min;
    Number max;
};

using RangeAttribute = BoundsAttribute<float>;
using RangeIntAttribute = BoundsAttribute<int>;

struct MoveDirAttribute : SharedlyNamed<MoveDirAttribute> {
    MoveDirAttribute(int type, std::string name) : SharedlyNamed(std::move(name)), type(type) {}

    int type;
};

struct BattleDataAttribute : SharedlyNamed<BattleDataAttribute> {
    BattleDataAttribute(int type, std::string name) : SharedlyNamed(std::move(name)), type(type) {}

    int type;
};

struct BoolAttribute : FieldDrawerAttribute {
    /// One for all instances: what the last was given.
    struct Label {
        std::string boolname;
        bool isShowSd = false;
        std::string speicalDes;
    };

    BoolAttribute(std::string name, bool isShowDes, std::string des) {
        label() = {std::move(name), isShowDes, std::move(des)};
    }

    static Label& label() { return Service<Label>(); }

    bool _bool = false;
};

struct NameAttribute : FieldDrawerAttribute {
    explicit NameAttribute(std::string name) : name(std::move(name)) {}

    std::string name;
};
