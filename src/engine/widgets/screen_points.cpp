/*
 * Converts between screen pixels and the space of a rectangle, with or without a camera, for hit
 * tests and drags. The way back from the screen has no depth of its own, so it is found by meeting
 * the rectangle's plane.
 */
#include "engine/widgets/screen_points.h"

#include <glm/common.hpp>

#include "engine/widgets/quads.h"

Vec2 WorldToScreenPoint(Vec3 world, Handle<Camera> camera) {
    return camera ? camera->WorldToScreenPoint(world) : world;
}

std::optional<Vec2> ScreenToLocalPoint(Handle<RectTransform> rect, Vec2 screenPoint, Handle<Camera> camera) {
    const auto sightAt = [&](float depth) {
        return camera ? camera->ScreenToWorldPoint({screenPoint, depth}) : Vec3(screenPoint, depth);
    };
    const Vec3 origin = sightAt(0);
    // The change in the world point for one unit of depth. Without a camera, a rectangle facing
    // along z at z = 5 gives an approach of 1 and a depth of 5.
    const Vec3 direction = sightAt(1) - origin;
    const float approach = Dot(direction, rect->forward());
    if (std::abs(approach) < 1e-6f) return std::nullopt;
    const float depth = Dot(rect->position() - origin, rect->forward()) / approach;
    const Vec2 point = rect->InverseTransformPoint(sightAt(depth));
    return IsFinite(point) ? std::optional(point) : std::nullopt;
}

bool ContainsScreenPoint(Handle<RectTransform> rect, Vec2 screenPoint, Handle<Camera> camera) {
    const Vec3 scale = rect->lossyScale();
    // Without width or height there is nothing to hit, and no inverse transform to ask.
    if (scale.x == 0 || scale.y == 0) return false;
    const std::optional<Vec2> point = ScreenToLocalPoint(rect, screenPoint, camera);
    return point && rect->rect().Contains(*point);
}

Rect ScreenBounds(Handle<RectTransform> rect, Handle<Camera> camera) {
    Vec2 low(kInfinity);
    Vec2 high(-kInfinity);
    for (const Vec3 corner : rect->WorldCorners()) {
        const Vec2 point = WorldToScreenPoint(corner, camera);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return RectBetween(low, high);
}
