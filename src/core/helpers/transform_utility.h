#pragma once

#include "engine/scene/scene_object.h"

namespace TransformUtility {

/// Every `T` of the object and of its active descendants.
template <class T>
void SetRenderVisible(Handle<Transform> transform, bool visible) {
    for (const Handle<T> renderer : transform->sceneObject()->GetAllInChildren<T>()) renderer->SetEnabled(visible);
}

/// The object's own `T`, if it has one.
template <class T>
void SetColliderVisible(Handle<Transform> transform, bool visible) {
    if (const Handle<T> collider = transform->sceneObject()->Get<T>()) collider->SetEnabled(visible);
}

}  // namespace TransformUtility
