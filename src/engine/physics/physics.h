#pragma once

#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/layer_names.h"

struct RaycastHit {
    Handle<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// Queries meet triggers too, and see objects where they stand now. A ray ignores a collider that it
/// starts in, and one without a direction meets nothing. None allocates, but to grow the caller's list.
namespace Physics {

constexpr Vec3 kGravity(0, -9.81f, 0);

/// The nearest hit.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
/// Replaces `hits` with every hit, nearest first, and the older collider first at one distance.
void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits);

/// Whether the sphere touches any collider.
bool CheckSphere(Vec3 center, float radius, LayerMask mask);
/// Replaces `colliders` with those that the sphere touches, oldest first.
void OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Handle<Collider>>& colliders);

/// The layers that things on `layer` collide with and trigger: all, but for the setting "ignoredCollisions".
LayerMask CollidingLayers(int layer);

}  // namespace Physics
