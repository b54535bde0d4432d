/*
 * Advances one body by a fixed step: gathered force changes the velocity, velocity and shove give
 * the wanted motion, and the mover decides how much of it happens. Calls between steps only change
 * the stored state and wake the body; `Simulate` uses it up. A body that is still moving or
 * falling wakes itself again at the end of its step, and one at rest simply doesn't.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/collider_tree.h"
#include "engine/physics/mover.h"
#include "engine/physics/physics.h"
#include "engine/physics/simulation.h"
#include "engine/scene/clock.h"

namespace {

/// A body that moves less than this in a step has come to rest.
constexpr float kRestDistance = 2e-4f;

}  // namespace

void Rigidbody::Describe(Description<Rigidbody>& d) {
    d.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("freezeHeight", &Rigidbody::freezeHeight);
}

void Rigidbody::OnEnable() {
    Service<ColliderTree>().NoteChangeBelow(*sceneObject());
    Wake();
}

void Rigidbody::OnDisable() {
    Service<ColliderTree>().NoteChangeBelow(*sceneObject());
    // Otherwise a force or shove left from before would act in the first step after enabling.
    velocity_ = force_ = shove_ = kZero;
}

void Rigidbody::AddForce(Vec3 force) {
    if (!isActiveAndEnabled()) return;
    force_ += Bounded(force);
    Wake();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = Bounded(velocity);
    Wake();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Wake();
}

void Rigidbody::Carry(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
    Wake();
}

void Rigidbody::Wake() {
    // `awake_` means that the body is already listed, so it is listed only once. The order of the
    // tests matters: an inactive body must not get the flag without the entry.
    if (isActiveAndEnabled() && !std::exchange(awake_, true)) Service<Simulation>().awakeBodies.push_back(this);
}

// The lighter body yields more. With masses 1 and 3 the share is 0.75, so an overlap of 0.04 moves
// this body 0.03 and the other 0.01. Only approaching speed is taken away: speeds of -4 and 0
// along the normal both become -1.
void Rigidbody::Collide(Rigidbody& other, const Touch& touch) {
    const float share = inverseMass() / (inverseMass() + other.inverseMass());
    const Vec3 apart = touch.normal * std::max(-touch.distance, 0.0f);
    shove_ += apart * share;
    other.shove_ -= apart * (1 - share);

    const Vec3 closing = touch.normal * std::min(Dot(velocity_ - other.velocity_, touch.normal), 0.0f);
    velocity_ -= closing * share;
    other.velocity_ += closing * (1 - share);
}

void Rigidbody::Simulate() {
    Service<ColliderTree>().CatchUp();
    // Cleared before the early return, so that a body disabled while it was listed can be woken
    // later.
    awake_ = false;
    if (!isActiveAndEnabled() || doomed()) return;
    // `Carry` only adds, so colliders that are gone or belong to another body are dropped here.
    std::erase_if(colliders_, [&](Handle<Collider> own) { return !own || !own->leaf_ || own->body_ != this; });

    const Vec3 acceleration = std::exchange(force_, kZero) * inverseMass() + (useGravity_ ? Physics::kGravity : kZero);
    // The clamp lets a very large drag stop the body but not reverse it.
    velocity_ = Bounded((velocity_ + acceleration * Time::kFixedStep) * Clamp01(1 - drag * Time::kFixedStep));
    // The shove is a distance, not a speed, so it isn't scaled by the step and leaves no velocity
    // behind.
    Vec3 motion = velocity_ * Time::kFixedStep + std::exchange(shove_, kZero);
    if (freezeHeight) motion.y = velocity_.y = 0;

    Mover& mover = Service<Mover>();
    const Vec3 moved = mover.Move(colliders_, freezeHeight ? Mover::Role::LevelBody : Mover::Role::Body, motion);
    for (const Collision& hit : mover.hits()) {
        // A floor counts as level, so gravity doesn't make a body creep down a gentle slope. With
        // the normal (0.6, 0.8, 0), a velocity of (0, -1, 0) becomes zero; along the true normal,
        // (0.48, -0.36, 0) would remain.
        const Vec3 normal = hit.normal.y > Mover::kFloorNormalY ? kUp : hit.normal;
        velocity_ -= normal * std::min(Dot(velocity_, normal), 0.0f);
    }

    // At the top of a throw it stands still too.
    const bool falling = useGravity_ && !freezeHeight && mover.hits().empty();
    if (Magnitude(moved) < kRestDistance && !falling) {
        velocity_ = kZero;
        return;
    }
    transform()->SetPosition(transform()->position() + moved);
    Wake();
}
