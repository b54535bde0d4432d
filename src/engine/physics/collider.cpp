/*
 * Turns a collider's measures and its transform into a world shape, and finds the object that
 * carries it. Enabling, moving or reshaping a collider only notes a change with `ColliderTree`;
 * the tree later asks for `WorldShape` and `FindCarrier` when it catches up.
 */
#include "engine/physics/collider.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider_tree.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"

namespace {

template <class T>
Handle<T> Running(const SceneObject& object) {
    const Handle<T> component = object.Get<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

}  // namespace

void Collider::Describe(Description<Collider>& d) {
    d.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
}

void Collider::OnEnable() {
    Service<Simulation>();
    owner_ = sceneObject().Get();
    transform()->Watch(*this);
    Service<ColliderTree>().NoteChange(*this);
}

void Collider::OnDisable() { Service<ColliderTree>().Remove(*this); }

void Collider::OnTransformChanged() {
    // A disabled collider can skip this, because `OnEnable` notes a change anyway.
    if (isActiveAndEnabled()) Service<ColliderTree>().NoteChange(*this);
}

Shape Collider::WorldShape() const {
    const Transform& place = *transform();
    // `ScaledShape` expects no negative scale, so a mirrored object gets the size of its
    // unmirrored twin.
    Shape shape = ScaledShape(glm::abs(place.lossyScale()));
    shape.position = Bounded(place.TransformPoint(center_));
    shape.rotation = place.rotation();
    return shape;
}

// Climbs from this object to the nearest one with a running body or controller. `body_` is
// overwritten at each step, so it ends null when that object has only a controller, or when
// nothing is found.
void Collider::FindCarrier() {
    carrier_ = nullptr;
    body_ = nullptr;
    for (Handle<Transform> place = transform(); place && !carrier_; place = place->parent()) {
        const Handle<SceneObject> object = place->sceneObject();
        body_ = Running<Rigidbody>(*object);
        if (body_ || Running<CharacterController>(*object)) carrier_ = object;
    }
    // A controller is stopped by its own moves only, even on an object that has a body as well.
    if (dynamic_cast<CharacterController*>(this)) body_ = nullptr;
    if (body_) body_->Carry(*this);
}

void BoxCollider::Describe(Description<BoxCollider>& d) { d.Base<Collider>().Field("size", &BoxCollider::size_); }

void SphereCollider::Describe(Description<SphereCollider>& d) {
    d.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

Shape SphereCollider::ScaledShape(Vec3 scale) const {
    // The largest axis counts, since a sphere cannot stretch: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    return Shape::Capsule(radius_ * std::max({scale.x, scale.y, scale.z}), 0);
}

void Capsule::Describe(Description<Capsule>& d) {
    d.Base<Collider>().Field("radius", &Capsule::radius_).Field("height", &Capsule::height_);
}

Shape Capsule::ScaledShape(Vec3 scale) const {
    // Only the wider of x and z acts on the radius: radius 0.5 and height 2 under scale (2, 3, 1)
    // become 1 and 6.
    return Shape::Capsule(radius_ * std::max(scale.x, scale.z), height_ * scale.y);
}
