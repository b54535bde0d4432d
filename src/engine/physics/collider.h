#pragma once

#include "engine/physics/shape.h"
#include "engine/scene/scene_object.h"

class Rigidbody;
struct btDbvtNode;

/// A shape that rays, overlap tests and moving things meet while the component is active and enabled.
/// Its measures are in the object's own frame and grow with its scale.
class Collider : public Component {
public:
    static void Describe(Description<Collider>& d);

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center) { Change(center_, center); }
    /// A trigger stops nothing; it reports what carries a rigid body or a character controller into it.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger) { Change(isTrigger_, isTrigger); }

    /// In the world.
    Bounds bounds() const { return WorldShape().bounds(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) OnTransformChanged();
    }

private:
    friend class ColliderTree;
    friend class Contacts;
    friend class Mover;
    friend class Rigidbody;

    /// At the origin, for a scale that is nowhere negative.
    virtual Shape ScaledShape(Vec3 scale) const = 0;
    /// False while rigid bodies and character controllers pass through it.
    virtual bool MeetsBodies() const { return true; }

    void OnTransformChanged() final;
    Shape WorldShape() const;
    void FindCarrier();

    Vec3 center_;
    bool isTrigger_ = false;

    // As `ColliderTree::CatchUp` last found them.
    Shape shape_;
    btDbvtNode* leaf_ = nullptr;
    SceneObject* owner_ = nullptr;
    Handle<SceneObject> carrier_;  ///< The nearest object, from here up, with a rigid body or a character controller.
    Handle<Rigidbody> body_;
    bool stale_ = false;
    bool changed_ = false;  ///< Since contacts were last looked for.
};

class BoxCollider final : public Collider {
public:
    static void Describe(Description<BoxCollider>& d);

    Vec3 size() const { return size_; }
    void SetSize(Vec3 size) { Change(size_, size); }

private:
    Shape ScaledShape(Vec3 scale) const override { return Shape::Box(size_ * scale); }

    Vec3 size_ = kOne;
};

class SphereCollider final : public Collider {
public:
    static void Describe(Description<SphereCollider>& d);

    float radius() const { return radius_; }
    void SetRadius(float radius) { Change(radius_, radius); }

private:
    Shape ScaledShape(Vec3 scale) const override;

    float radius_ = 0.5f;
};

/// What a capsule collider and a character controller share: a capsule along the object's y axis.
class Capsule : public Collider {
public:
    static void Describe(Description<Capsule>& d);

    float radius() const { return radius_; }
    void SetRadius(float radius) { Change(radius_, radius); }
    /// From tip to tip.
    float height() const { return height_; }
    void SetHeight(float height) { Change(height_, height); }

private:
    Shape ScaledShape(Vec3 scale) const override;

    float radius_ = 0.5f;
    float height_ = 2;
};

class CapsuleCollider final : public Capsule {};

/// A contact between solid colliders, as one of the two sees it.
struct Collision {
    Handle<SceneObject> sceneObject() const { return collider->sceneObject(); }

    Handle<Collider> collider;  ///< The other one.
    Vec3 point;
    Vec3 normal;  ///< Away from the other one.
};
