#pragma once

#include "engine/scene/scene_object.h"

// Widgets heed only the components that are enabled, on an active object, and not about to be destroyed.

inline bool IsRunning(const Component& component) { return component.isActiveAndEnabled() && !component.doomed(); }

/// `T` may be an interface.
template <class T, class Visit>
void ForEachRunning(const SceneObject& object, Visit visit) {
    object.ForEach<T>([&](T& match) {
        if (IsRunning(dynamic_cast<const Component&>(match))) visit(match);
    });
}

/// The object's first `T`, or null when it has none or that one is not running.
template <class T>
T* GetRunning(const SceneObject& object) {
    T* first = object.Get<T>().Get();
    return first && IsRunning(*first) ? first : nullptr;
}
