#pragma once

#include <span>

#include "engine/physics/collider.h"

/// Moves the solid colliders of one object through the world, sliding along what is in the way.
/// It calls nothing outside physics, so one serves every move.
class Mover {
public:
    /// The greatest tilt of a floor is 45 degrees; anything steeper is a wall.
    static constexpr float kFloorNormalY = 0.7f;

    enum class Role {
        Character,
        Body,       ///< Not stopped by other rigid bodies, with which it shares the push instead.
        LevelBody,  ///< The same, and keeps its height.
    };

    /// How far the colliders get of `motion`, including the way out of what they overlap already.
    Vec3 Move(std::span<const Handle<Collider>> colliders, Role role, Vec3 motion);
    /// What stopped the last move: each collider once, in the order met.
    const std::vector<Collision>& hits() const { return hits_; }

private:
    struct Obstacle {
        const Collider* own;
        Collider* other;
    };
    struct Overlap {
        Collider* other;
        Touch touch;
    };

    bool Blocks(const Collider& own, const Collider& other) const;
    void FindObstacles(const Collider& own, float reach);
    std::optional<Overlap> Deepest(Vec3 offset) const;
    /// Moves `offset` out of every obstacle. False when there is no room.
    bool PushOut(Vec3& offset);
    Vec3 WayOut(const Touch& touch) const;

    Role role_ = Role::Character;
    std::vector<Obstacle> obstacles_;
    std::vector<Collision> hits_;
};
