#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/source.h"

/// While a tree of scene objects is copied: which copy stands for which original.
using CopyMap = std::unordered_map<const Tracked*, Tracked*>;

/// What is known of a class at run time: its name, its fields, and how to make one. See `Description`.
/// A `void*` here is the `Object` of a class that has one, and the record itself otherwise.
class Kind {
public:
    struct Field {
        std::string_view name;
        std::function<void(void* record, const Source& source)> load;
        std::function<void(void* to, const void* from, const CopyMap& copies)> copy;
        /// Set for a field that holds a handle: stores a scene object, or its component of the field's
        /// kind. False, with the field unchanged, when the object has no such component.
        std::function<bool(void* record, Tracked& sceneObject)> link;
        /// Set with `link`: whether the handle names something that still exists.
        std::function<bool(void* record)> isLinked;
        /// The handle is a scene object's, not a component's.
        bool linksObject = false;
    };

    struct Method {
        std::string_view name;
        std::function<void(void* record)> call;
    };

    /// Reads an object's members into `record`. A member that is no field, and not in `reserved`, is refused.
    void Load(void* record, const Source& source, std::initializer_list<std::string_view> reserved = {}) const;
    void Copy(void* to, const void* from, const CopyMap& copies) const;

    std::string name;
    const std::type_info* type = nullptr;
    std::vector<Field> fields;
    std::vector<Method> methods;
    /// Run after loading; each throws to refuse the record.
    std::vector<std::function<void(void* record, const Source& source)>> checks;
    /// Null for a class that cannot be made without arguments.
    Object* (*make)() = nullptr;
    bool (*isInstance)(const Object& object) = nullptr;
    bool isComponent = false;
};

/// The kinds that files and scripts can name.
namespace Kinds {

void Register(const Kind& kind);
/// Null when there is none.
const Kind* Find(const std::type_info& type);
/// Throws when there is none.
const Kind& Named(std::string_view name);

/// Sets the kinds registered so far apart from the game's, which follow.
void CloseEngineKinds();
bool IsEngineKind(const Kind& kind);

}  // namespace Kinds
