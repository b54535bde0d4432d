#pragma once

#include "engine/scene/scene_object.h"

/// Short forms that act on a scene object, or on the object of any component.
namespace SceneObjectExtension {

class Target {
public:
    /// Both throw for a missing one.
    Target(Handle<SceneObject> object) : object_(&*object) {}
    template <std::derived_from<Component> T>
    Target(Handle<T> component) : Target(component->sceneObject()) {}

    SceneObject* operator->() const { return &*object_; }

private:
    Handle<SceneObject> object_;
};

/// The rectangle of a target. A plain object and a missing transform have none: setters then do
/// nothing and readers give zero.
class RectTarget {
public:
    RectTarget(Handle<SceneObject> object) : rect(object->rectTransform()) {}
    template <std::derived_from<Component> T>
    RectTarget(Handle<T> component) {
        if (component || !std::derived_from<T, Transform>) rect = component->sceneObject()->rectTransform();
    }

    Handle<RectTransform> rect;
};

inline void SetActive(Target target, bool value) { target->SetActive(value); }
/// The object's own state, not that of its parents.
inline bool IsActive(Target target) { return target->activeSelf(); }
inline void SetParent(Target target, Handle<Transform> parent, bool worldPositionStays = true) {
    target->transform()->SetParent(parent, worldPositionStays);
}

inline void SetPosition(Target target, Vec3 pos) { target->transform()->SetPosition(pos); }
inline void SetLocalPosition(Target target, Vec3 pos) { target->transform()->SetLocalPosition(pos); }
inline void SetRotation(Target target, Vec3 angles) { target->transform()->SetEulerAngles(angles); }
inline void SetLocalRotation(Target target, Vec3 angles) { target->transform()->SetLocalEulerAngles(angles); }
inline void SetLocalScale(Target target, Vec3 scale) { target->transform()->SetLocalScale(scale); }
void SetPositionAndRotation(Target target, float x, float y, float z, float rx, float ry, float rz);

void SetAnchoredPosition(RectTarget target, float x, float y);
void SetAnchoredPositionX(RectTarget target, float x);
void SetAnchoredPositionY(RectTarget target, float y);
void SetSizeDelta(RectTarget target, float x, float y);
void SetSizeDeltaX(RectTarget target, float x);
void SetSizeDeltaY(RectTarget target, float y);
/// The real size, whatever the anchors. A stretched rectangle without a parent is logged and left alone.
void SetSize(RectTarget target, float width, float height);

Vec2 GetAnchoredPosition(RectTarget target);
inline float GetAnchoredPositionX(RectTarget target) { return GetAnchoredPosition(target).x; }
inline float GetAnchoredPositionY(RectTarget target) { return GetAnchoredPosition(target).y; }
Vec2 GetSize(RectTarget target);

}  // namespace SceneObjectExtension
