/*
 * Builds collision shapes and answers two questions about them: where a ray enters one, and where
 * two are nearest. Rays are solved by formula in the shape's frame, while pairs go to Bullet in a
 * frame centred on the first shape. Throughout, a positive radius means a capsule and anything
 * else a box.
 */
#include "engine/physics/shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace {

constexpr float kSmallestExtent = 1e-4f;
/// Bullet rounds a box's edges by its margin, and needs one to tell touching boxes apart.
constexpr float kBoxMargin = 0.005f;

// Zero and NaN both fail the comparison and get the smallest extent, so no box is flat.
float Extent(float length) { return length > kSmallestExtent ? std::min(length, kPhysicsLimit) : kSmallestExtent; }

// Rays are solved exactly, in the shape's own frame: Bullet's iterative cast is off by up to a
// centimetre and tilts the normal, which shows in every bounce. Each function gives the place where
// the whole line enters, which may lie behind the origin.

std::optional<Touch> EnterBox(Vec3 extents, Vec3 origin, Vec3 direction) {
    // The line is inside the box between its last entry into a pair of faces and its first exit
    // from one. From (-3, 0, 0) along +x into extents of 1, it enters at 2 and leaves at 4, with
    // the normal -x.
    Touch entry{.distance = -kInfinity};
    float exit = kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A line parallel to these faces never crosses them: it misses if it runs outside, and
        // otherwise this axis sets no limit. Dividing by zero here could give NaN.
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > extents[axis]) return std::nullopt;
            continue;
        }
        const float side = direction[axis] > 0 ? -1 : 1;
        const float near = (side * extents[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (-side * extents[axis] - origin[axis]) / direction[axis]);
        if (near <= entry.distance) continue;
        entry = {.distance = near};
        entry.normal[axis] = side;
    }
    return entry.distance <= exit ? std::optional(entry) : std::nullopt;
}

/// With the y parts left out, the sphere is an endless upright cylinder.
std::optional<Touch> EnterSphere(float radius, Vec3 origin, Vec3 direction) {
    // This is the squared length of the direction, which is below 1 once the y part is left out,
    // so the divisions below are needed to keep distances in units of the full ray.
    const float speed = SqrMagnitude(direction);
    if (speed < 1e-12f) return std::nullopt;
    const float nearest = -Dot(origin, direction) / speed;
    const float depth = radius * radius - SqrMagnitude(origin + direction * nearest);
    if (depth < 0) return std::nullopt;
    // `nearest` is the middle of the chord and the root is half its length. With radius 1, from
    // (-3, 0, 0) along +x, that is 3 - 1 = 2.
    const float distance = nearest - std::sqrt(depth / speed);
    return Touch{.normal = Normalized(origin + direction * distance), .distance = distance};
}

std::optional<Touch> EnterCapsule(float radius, float halfLine, Vec3 origin, Vec3 direction) {
    std::optional<Touch> side = EnterSphere(radius, OnGround(origin), OnGround(direction));
    if (side && std::abs(origin.y + direction.y * side->distance) <= halfLine) return side;
    const std::optional<Touch> top = EnterSphere(radius, origin - kUp * halfLine, direction);
    const std::optional<Touch> bottom = EnterSphere(radius, origin + kUp * halfLine, direction);
    return top && (!bottom || top->distance < bottom->distance) ? top : bottom;
}

// The Bullet shape lives only for the call, so `use` must not keep a reference to it. Bullet's
// capsule takes the whole length between the cap centres, hence twice the half line.
template <class Use>
auto WithConvex(const Shape& shape, Use use) {
    if (shape.radius > 0) return use(btCapsuleShape(shape.radius, 2 * shape.extents.y));
    btBoxShape box(ToBullet(shape.extents));
    // A thin box gets a smaller margin, so that the margin never takes up its whole thickness.
    box.setMargin(std::min(kBoxMargin, shape.thickness() / 2));
    return use(box);
}

}  // namespace

Vec3 Bounded(Vec3 v) {
    const auto bound = [](float x) { return std::isnan(x) ? 0 : Clamp(x, -kPhysicsLimit, kPhysicsLimit); };
    return {bound(v.x), bound(v.y), bound(v.z)};
}

Shape Shape::Box(Vec3 size) {
    const Vec3 half = glm::abs(size) * 0.5f;
    return {.extents = {Extent(half.x), Extent(half.y), Extent(half.z)}};
}

Shape Shape::Capsule(float radius, float height) {
    // The radius is settled first, as the line is what it leaves of the height. Radius 0.5 and
    // height 2 give a half line of 0.5; height 0.8 gives 0, a sphere.
    radius = Extent(radius);
    return {.extents = kUp * std::max(Extent(height / 2) - radius, 0.0f), .radius = radius};
}

Bounds Shape::bounds() const {
    // Each rotated half axis adds its absolute reach. A box with half extents of 1, turned 45
    // degrees about y, reaches 1.41 along x, so its bounds are 2.83 wide.
    const Vec3 reach = glm::abs(rotation * kRight) * extents.x + glm::abs(rotation * kUp) * extents.y +
                       glm::abs(rotation * kForward) * extents.z;
    return {position, (reach + radius) * 2.0f};
}

float Shape::thickness() const { return radius > 0 ? radius : std::min({extents.x, extents.y, extents.z}); }

std::optional<Touch> RayTouch(const Shape& shape, Vec3 origin, Vec3 direction) {
    const Quat toLocal = Inverse(shape.rotation);
    const Vec3 from = toLocal * (origin - shape.position);
    const Vec3 along = toLocal * direction;
    const std::optional<Touch> entry = shape.radius > 0 ? EnterCapsule(shape.radius, shape.extents.y, from, along)
                                                        : EnterBox(shape.extents, from, along);
    // An entry behind the origin means that the ray starts inside the shape or has already passed
    // it.
    if (!entry || entry->distance < 0) return std::nullopt;
    return Touch{origin + direction * entry->distance, shape.rotation * entry->normal, entry->distance};
}

std::optional<Touch> NearestTouch(const Shape& shape, const Shape& other, float reach) {
    // Measured from the first shape, so that precision does not depend on where in the world they are.
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(ToBullet(shape.rotation));
    input.m_transformB = btTransform(ToBullet(other.rotation), ToBullet(other.position - shape.position));

    btPointCollector nearest;
    WithConvex(shape, [&](const btConvexShape& a) {
        WithConvex(other, [&](const btConvexShape& b) {
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver depth;
            btGjkPairDetector(&a, &b, &simplex, &depth).getClosestPoints(input, nearest, nullptr);
        });
    });
    // The negated comparison also rejects a NaN distance.
    if (!nearest.m_hasResult || !(nearest.m_distance <= reach)) return std::nullopt;
    // Bullet reports the point on the second shape and a normal from there towards the first.
    // Adding the position undoes the shift made above.
    return Touch{FromBullet(nearest.m_pointInWorld) + shape.position,
                 Normalized(FromBullet(nearest.m_normalOnBInWorld)), nearest.m_distance};
}
