#pragma once

#include "engine/physics/collider.h"

/// Lets forces move the object, and its solid colliders and those of its descendants stop it. A body
/// never turns. It may also be placed through its transform, and is then pushed out of what it overlaps.
class Rigidbody final : public Component {
public:
    static void Describe(Description<Rigidbody>& d);

    /// Acts for the length of the next fixed step.
    void AddForce(Vec3 force);
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    float mass = 1;
    /// The share of its speed that it loses in a second.
    float drag = 0;
    /// Nothing in physics changes its height.
    bool freezeHeight = false;

private:
    friend class Collider;
    friend class Contacts;
    friend class Simulation;

    void OnEnable() override;
    void OnDisable() override;

    void Carry(Collider& collider);
    /// A body at rest is left out of the fixed steps until something disturbs it.
    void Wake();
    /// Pushes two overlapping bodies apart in their next step; `touch` is on the surface of `other`.
    void Collide(Rigidbody& other, const Touch& touch);
    void Simulate();
    float inverseMass() const { return 1 / Clamp(mass, 1 / kPhysicsLimit, kPhysicsLimit); }

    bool useGravity_ = true;
    bool awake_ = false;
    Vec3 velocity_;
    Vec3 force_;
    Vec3 shove_;  ///< Its share of the way out of other bodies.
    std::vector<Handle<Collider>> colliders_;
};
