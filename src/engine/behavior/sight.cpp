/*
 * Decides what a viewer sees by cone, distance and a ray against colliders. AngleTo is the one
 * test of visibility; BestOf ranks targets by it, and Search feeds BestOf with what a sphere
 * around the eye touches. The member vectors are scratch space that each search or ray refills, so
 * one Sight cannot serve two calls at once.
 */
#include "engine/behavior/sight.h"

#include <algorithm>

namespace {

Handle<Transform> Descendant(const Transform& root, std::string_view name) {
    for (Transform* child : root.childList()) {
        if (child->name() == name) return child;
        // Depth first: a match anywhere below the first child wins over a second child that bears
        // the name itself.
        if (const Handle<Transform> deeper = Descendant(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

std::optional<float> Sight::AngleTo(Handle<SceneObject> target) {
    if (!target || !target->activeInHierarchy()) return std::nullopt;
    const Vec3 eye = Eye();
    Vec3 way = AimPoint(target->transform()) - eye;
    // Height is dropped before the length is taken, so the distance limit and the ray are flat as
    // well.
    if (flatAngle) way.z = 0;
    const float angle = Angle(Ahead(), way);
    const bool inCone = Magnitude(way) < distance && angle < fieldOfView / 2;
    return inCone && !IsBlocked(eye, way, target->transform()) ? std::optional(angle) : std::nullopt;
}

Handle<SceneObject> Sight::BestOf(const std::vector<Handle<SceneObject>>& targets) {
    Handle<SceneObject> best;
    float smallest = kInfinity;
    for (const Handle<SceneObject> target : targets) {
        const float angle = AngleTo(target).value_or(kInfinity);
        // Targets out of sight count as infinity and are skipped here too, as is an object listed
        // twice because it has two colliders.
        if (angle >= smallest) continue;
        smallest = angle;
        best = target;
    }
    return best;
}

Handle<SceneObject> Sight::Search(LayerMask layers) {
    Physics::OverlapSphere(Eye(), distance, layers, nearby_);
    candidates_.clear();
    for (const Handle<Collider> collider : nearby_) {
        if (!collider->transform()->IsChildOf(viewer)) candidates_.push_back(collider->sceneObject());
    }
    return BestOf(candidates_);
}

Vec3 Sight::Ahead() const {
    if (!flatAngle) return viewer->forward();
    Vec3 ahead = AngleAxis(*flatAngle, kForward) * viewer->up();
    ahead.z = 0;
    return ahead;
}

std::vector<Vec3> Sight::Rim(float step) const {
    // A cone wider than all round is drawn all round.
    const float opening = fieldOfView > 0 ? std::min(fieldOfView, 360.0f) : 0;
    // An opening of 90 with a step of 20 gives 4.5, rounded up to 5 steps: six points, 18 degrees
    // apart, from -45 to 45.
    const int steps = std::max(1, CeilToInt(opening / std::max(step, 1.0f)));
    const Vec3 axis = flatAngle ? kForward : viewer->up();
    const Vec3 reach = Normalized(Ahead()) * distance;
    std::vector<Vec3> rim;
    for (int i = 0; i <= steps; ++i)
        rim.push_back(Eye() + AngleAxis(opening * (static_cast<float>(i) / steps - 0.5f), axis) * reach);
    return rim;
}

Vec3 Sight::AimPoint(Handle<Transform> target) const {
    const Handle<Transform> joint = bone ? Descendant(*target, NameOf(*bone)) : nullptr;
    return (joint ? joint : target)->TransformPoint(targetOffset);
}

bool Sight::IsBlocked(Vec3 eye, Vec3 way, Handle<Transform> target) {
    Physics::RaycastAll(eye, way, Magnitude(way), ~seeThrough.bits, hits_);
    const auto first = std::ranges::find_if(hits_, [&](const RaycastHit& hit) {
        return !hit.collider->isTrigger() && !hit.collider->transform()->IsChildOf(viewer);
    });
    if (first == hits_.end()) return false;
    const Handle<Transform> met = first->collider->transform();
    // A collider above or below the target in the hierarchy counts as part of it, so hitting it
    // means the target is seen.
    return !met->IsChildOf(target) && !target->IsChildOf(met);
}
