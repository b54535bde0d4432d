/*
 * Answers ray and sphere queries in two stages: the collider tree offers candidates, then the
 * exact shape of each is tested. Two templates do this and pass what they find to a visitor, so
 * the public functions differ mainly in what their visitor keeps. Lists are sorted at the end,
 * which keeps the tree's visiting order out of the results. The table of colliding layers stands
 * apart from the queries, which take their mask from the caller.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>

#include "engine/base/made_earlier.h"
#include "engine/physics/collider_tree.h"
#include "engine/scene/application.h"

namespace {

// One mask per layer, kept symmetric: if layer 8 lists layer 9, bit 9 leaves `colliding[8]` and
// bit 8 leaves `colliding[9]`. Naming a pair from one side is therefore enough.
struct LayerTable {
    LayerTable() {
        // The masks must be full before `Load`, which only clears bits.
        colliding.fill(LayerMask::All());
        if (const Json* setting = Settings::Find("ignoredCollisions")) Guarded([&] { Load(*setting); });
    }

    void Load(const Json& setting) {
        Resolver resolver;
        const Source source(setting, "the setting \"ignoredCollisions\"", resolver);
        source.ForEachMember([&](const std::string& name, const Source& others) {
            const int layer = LayerNames::Number(name);
            if (layer < 0) others.Fail("there is no such layer");
            others.ForEachItem([&](const Source& item) {
                const int other = ReadLayer(item);
                colliding[layer].bits &= ~LayerMask::Of(other).bits;
                colliding[other].bits &= ~LayerMask::Of(layer).bits;
            });
        });
    }

    std::array<LayerMask, 32> colliding;
};

// Distances are compared exactly, because a tolerance would break the strict ordering that
// std::sort requires.
bool ComesFirst(const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->instanceId() < b.collider->instanceId();
}

template <class Visit>
void ForEachHit(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, Visit visit) {
    direction = Normalized(direction);
    // The negated comparison turns away a NaN distance as well as zero and negative ones. An
    // origin that `Bounded` would alter is NaN or beyond the physics limit.
    if (direction == kZero || !(maxDistance > 0) || Bounded(origin) != origin) return;
    Service<ColliderTree>().ForEachAlong(origin, direction, maxDistance, mask, [&](Collider& met, const Shape& shape) {
        const std::optional<Touch> touch = RayTouch(shape, origin, direction);
        if (touch && touch->distance <= maxDistance) visit({&met, touch->point, touch->normal, touch->distance});
    });
}

bool SphereTouches(const Shape& shape, Vec3 center, float radius) {
    // In the shape's own frame, clamping gives the nearest point of the box, or of the capsule's
    // centre line, whose x and z extents are 0. For a capsule of radius 0.5 and a sphere of radius
    // 0.75 whose centre is 1.2 from that line, 1.2 <= 1.25, so they touch.
    const Vec3 local = Inverse(shape.rotation) * (center - shape.position);
    return Distance(local, glm::clamp(local, -shape.extents, shape.extents)) <= radius + shape.radius;
}

template <class Visit>
void ForEachOverlap(Vec3 center, float radius, LayerMask mask, Visit visit) {
    if (!(radius >= 0) || Bounded(center) != center) return;
    // The bounds take a full size, hence twice the radius. Their corners reach beyond the sphere,
    // so each candidate still needs the exact test.
    Service<ColliderTree>().ForEachNear({center, Vec3(2 * radius)}, mask, [&](Collider& near, const Shape& shape) {
        if (SphereTouches(shape, center, radius)) visit(near);
    });
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    std::optional<RaycastHit> nearest;
    ForEachHit(origin, direction, maxDistance, mask, [&](const RaycastHit& hit) {
        if (!nearest || ComesFirst(hit, *nearest)) nearest = hit;
    });
    return nearest;
}

void Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                         std::vector<RaycastHit>& hits) {
    hits.clear();
    ForEachHit(origin, direction, maxDistance, mask, [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), ComesFirst);
}

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask mask) {
    bool any = false;
    ForEachOverlap(center, radius, mask, [&](Collider&) { any = true; });
    return any;
}

void Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Handle<Collider>>& colliders) {
    colliders.clear();
    ForEachOverlap(center, radius, mask, [&](Collider& collider) { colliders.emplace_back(&collider); });
    std::sort(colliders.begin(), colliders.end(), MadeEarlier());
}

LayerMask Physics::CollidingLayers(int layer) {
    // The test also guards the array index; a layer outside the mask collides with nothing.
    return LayerMask::All().Has(layer) ? Service<LayerTable>().colliding[layer] : LayerMask();
}
