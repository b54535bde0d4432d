/*
 * Moves a capsule one frame at a time. Gravity builds up a fall speed, the shared `Mover` answers
 * how far the capsule gets, and the hits it leaves behind decide whether the capsule stands on a
 * floor. Those hits then go to the handlers on the same object.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/physics/collider_tree.h"
#include "engine/physics/mover.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"

void CharacterController::Describe(Description<CharacterController>& d) {
    d.Base<Capsule>().Field("detectCollisions", &CharacterController::detectCollisions_);
}

void CharacterController::OnEnable() {
    Capsule::OnEnable();
    // Colliders further down may now have this object as their carrier, so they must be looked at
    // again too.
    Service<ColliderTree>().NoteChangeBelow(*sceneObject());
    fallSpeed_ = 0;
}

void CharacterController::OnDisable() {
    Capsule::OnDisable();
    Service<ColliderTree>().NoteChangeBelow(*sceneObject());
    isGrounded_ = false;
}

bool CharacterController::SimpleMove(Vec3 velocity) {
    const Seconds delta = Time::Delta();
    if (!isActiveAndEnabled() || delta == 0) return isGrounded_;
    fallSpeed_ += Physics::kGravity.y * delta;
    velocity.y = fallSpeed_;

    Mover& mover = Service<Mover>();
    const Handle<Collider> self = this;
    const Vec3 moved = mover.Move({&self, 1}, Mover::Role::Character, velocity * delta);
    transform()->SetPosition(transform()->position() + moved);
    isGrounded_ =
        std::ranges::any_of(mover.hits(), [](const Collision& hit) { return hit.normal.y > Mover::kFloorNormalY; });
    // The next call still adds one frame of gravity, which presses the capsule into the floor and
    // so finds it again.
    if (isGrounded_) fallSpeed_ = 0;
    Report(mover.hits());
    return isGrounded_;
}

void CharacterController::Report(const std::vector<Collision>& hits) {
    // A handler may move a controller, which replaces the list.
    std::vector<Collision> snapshot;
    sceneObject()->ForEach<ControllerHitHandler>([&](ControllerHitHandler& handler) {
        // Copied only once a handler exists, so a controller without any pays nothing.
        if (snapshot.empty()) snapshot = hits;
        for (const Collision& hit : snapshot) Guarded([&] { handler.OnControllerColliderHit(hit); });
    });
}
