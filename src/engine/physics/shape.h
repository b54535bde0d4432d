#pragma once

#include <optional>

#include "engine/base/math.h"

/// Physics takes coordinates, sizes and speeds no greater than this, so that none of its products overflows.
constexpr float kPhysicsLimit = 1e6f;

/// Within the limit, whatever `v` holds.
Vec3 Bounded(Vec3 v);

/// A collider's form in the world. With a radius it is a capsule along its own y axis, or a sphere.
struct Shape {
    static Shape Box(Vec3 size);
    /// `height` includes both caps; one below the diameter makes a sphere.
    static Shape Capsule(float radius, float height);

    Bounds bounds() const;
    /// From the centre to the nearest point of the surface.
    float thickness() const;

    Vec3 position;
    Quat rotation;
    Vec3 extents;  ///< Half the box, or half the line between the centres of the caps.
    float radius = 0;
};

/// A place on a shape's surface, and the way out of the shape there.
struct Touch {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// Where a ray enters the shape; none for a ray that starts inside. `direction` has length 1.
std::optional<Touch> RayTouch(const Shape& shape, Vec3 origin, Vec3 direction);
/// Where `other` is nearest to `shape`, if that is within `reach`. Overlapping shapes have a negative distance.
std::optional<Touch> NearestTouch(const Shape& shape, const Shape& other, float reach);
