#pragma once

#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// A scene object's place in the hierarchy and in space. A position or scale that is not finite is
/// logged and not taken, so nothing that reads a transform has to expect one.
class Transform : public Component {
public:
    /// Hierarchies are walked recursively, so their depth is bounded.
    static constexpr int kMaxDepth = 256;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEulerAngles(Vec3 angles) { SetLocalRotation(Euler(angles)); }
    void SetLocalScale(Vec3 scale);

    Vec3 position() const { return localToWorld()[3]; }
    Quat rotation() const { return Refreshed().worldRotation_; }
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    /// The scale in the world, without the skew that a turned child of a stretched parent has.
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 angles) { SetRotation(Euler(angles)); }
    /// A zero direction leaves the rotation as it is.
    void SetForward(Vec3 direction);
    void LookAt(Vec3 point) { SetForward(point - position()); }
    /// Turns about the object's own axes.
    void Rotate(Vec3 angles) { SetLocalRotation(localRotation_ * Euler(angles)); }

    const Mat4& localToWorld() const { return Refreshed().localToWorld_; }
    Vec3 TransformPoint(Vec3 local) const { return localToWorld() * Vec4(local, 1); }
    /// An axis that is scaled to nothing gives 0.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Inverse(rotation()) * world; }

    Handle<Transform> parent() const { return parent_; }
    Handle<Transform> root();
    /// Becomes the last child of `parent`, or a root for none. Throws when that would make a cycle,
    /// be too deep, or join a template to the scene.
    void SetParent(Handle<Transform> parent, bool worldPositionStays = true);
    /// True for the transform itself too.
    bool IsChildOf(Handle<Transform> ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Handle<Transform> GetChild(int index) const;
    /// For walks that change nothing; any other walks `Children`.
    const std::vector<Transform*>& childList() const { return children_; }
    /// A snapshot.
    std::vector<Handle<Transform>> Children() const { return {children_.begin(), children_.end()}; }
    /// The descendant at a path of names such as "body/arm", active or not.
    Handle<Transform> Find(std::string_view path) const;

    /// A root has index 0. An index out of range means the nearer end.
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    /// `watcher`, a component of the same object, hears `OnTransformChanged` when the place in the
    /// world changes. It hears it once, and again only after that place has been read.
    void Watch(Component& watcher);
    /// Changes whenever the place in the world, or a rectangle's size, may have changed.
    uint32_t version() const { return Refreshed().version_; }
    /// Changes whenever a child comes, goes or changes its order, at any depth below this transform.
    uint32_t hierarchyVersion() const { return hierarchyVersion_; }

protected:
    /// The local position was set from outside.
    virtual void OnPositionSet() {}
    /// The parent is another, or its rectangle has changed.
    virtual void OnParentShapeChanged() {}
    virtual void CopyPlacement(const Transform& original);

    void StoreLocalPosition(Vec3 position);
    void TellChildrenOfNewShape();
    bool Accepts(Vec3 value, std::string_view what) const;

private:
    friend class SceneObject;
    friend class TreeCopier;
    friend class World;

    const Transform& Refreshed() const {
        if (stale_) Refresh();
        return *this;
    }
    void Refresh() const;
    void Invalidate();
    void CheckNewParent(const Transform& parent) const;
    void Attach(Transform* parent);
    void NoteHierarchyChange();
    int Height() const;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = kOne;
    mutable bool stale_ = true;
    mutable uint32_t version_ = 0;
    mutable Quat worldRotation_;
    mutable Mat4 localToWorld_;
    uint32_t hierarchyVersion_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<Component*> watchers_;
};
