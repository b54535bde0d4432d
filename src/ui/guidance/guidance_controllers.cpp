/*
 * Finds a guidance target on the canvas "ui", centres a hole there and narrows it frame by frame.
 * An inite call points the hit filter at the target, turns its world corners into canvas points,
 * lets CentreOn fetch the material and opens the hole out to the screen's corners. Update then
 * smooths the present size towards the target's and writes to the material only when the size has
 * moved. CentreOn has to run before any other write, since it is what sets the material.
 */
#include "ui/guidance/guidance_controllers.h"

#include <algorithm>

#include "core/driver.h"
#include "engine/base/log.h"
#include "engine/scene/clock.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/screen_points.h"
#include "ui/guidance/guidance_event_penetrate.h"

namespace {

// Follows the order of WorldCorners and indexes both the corner points and the distances from
// CentreOn.
enum Corner { kBottomLeft, kTopLeft, kTopRight, kBottomRight };

// Looked up anew for each call. A missing object or one without a Canvas throws, so callers need
// not check the result.
Handle<SceneObject> CanvasObject() {
    const Handle<SceneObject> ui = SceneObject::Find("ui");
    if (!ui || !ui->Get<Canvas>()) throw Error("guidance needs a canvas named \"ui\"");
    return ui;
}

// A critically damped spring; the polynomial under decay approximates e to the power x. The caller
// keeps velocity between frames. From 500 towards 100 at rest, with a smoothTime of 0.2 and a step
// of 0.02, x is 0.2, decay about 0.819 and the result about 493.1.
float SmoothDamp(float current, float target, float& velocity, Seconds smoothTime, Seconds step) {
    const float omega = 2 / smoothTime;
    const float x = omega * step;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float carried = (velocity + omega * change) * step;
    velocity = (velocity - omega * carried) * decay;
    const float next = target + (change + carried) * decay;
    // A step that would pass the target lands on it and drops the velocity, so the hole does not
    // swing back.
    if ((target > current) != (next > target)) return next;
    velocity = 0;
    return target;
}

bool AboutEqual(float a, float b) {
    // The tolerance is relative, about 0.0005 at a size of 500. This floor keeps it above zero
    // when both values are 0, as the comparison is strict.
    constexpr float kLeast = 8 * std::numeric_limits<float>::denorm_min();
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kLeast);
}

/// x, y, width and height, as fractions of the texture.
Vec4 UvRectOf(const Ref<Sprite>& sprite) {
    if (!sprite) return {0, 0, 1, 1};
    const Vec2 whole = sprite->texture->size();
    // A sprite of 128 by 64 at (256, 128) in a texture of 512 by 256 gives {0.5, 0.5, 0.25, 0.25}.
    return {sprite->rect.min() / whole, sprite->rect.size() / whole};
}

/// One frame of critically damped smoothing. True when `current` has moved.
bool Shrink(float& current, float target, float& velocity, Seconds shrinkTime) {
    const float next = SmoothDamp(current, target, velocity, shrinkTime, Time::Delta());
    // A negligible step is not stored, which ends the material writes once the hole has settled.
    if (AboutEqual(next, current)) return false;
    current = next;
    return true;
}

}  // namespace

Handle<Image> GuidanceController::MakeTarget(Vec2 pos, Vec3 scale, Handle<Transform> parent) {
    const Handle<SceneObject> object = SceneObject::NewWidget("guideTarget", parent);
    object->rectTransform()->SetAnchoredPosition(pos);
    object->transform()->SetLocalScale(scale);
    return object->Add<Image>();
}

void GuidanceController::LetClicksThrough(Handle<Image> target) {
    if (const auto _eventPenetrate = sceneObject()->Get<GuidanceEventPenetrate>()) _eventPenetrate->SetTarget(target);
}

GuidanceController::Corners GuidanceController::CornersOf(const RectTransform& rect, Handle<Camera> camera) {
    const std::array<Vec3, 4> world = rect.WorldCorners();
    // Overwritten on each call. CentreOn measures the canvas after the target, so an inite leaves
    // the canvas's corners here.
    corners->items.assign(world.begin(), world.end());
    Corners points;
    if (const Handle<RectTransform> canvas = CanvasObject()->rectTransform()) {
        std::ranges::transform(world, points.begin(), [&](Vec3 corner) {
            // A corner that cannot be mapped becomes a default point.
            return ScreenToLocalPoint(canvas, Vec2(corner), camera).value_or(Vec2());
        });
    }
    return points;
}

std::array<float, 4> GuidanceController::CentreOn(const Corners& target, Handle<Camera> camera) {
    // Corners at (100, 50), (300, 50) and (100, 150) give (200, 100).
    const Vec2 centre =
        Vec2(target[kBottomLeft].x + target[kBottomRight].x, target[kBottomLeft].y + target[kTopLeft].y) / 2.0f;
    material = sceneObject()->Get<Image>()->material();
    material->SetVector("_Center", {centre, 0, 0});

    // Stays at zero if the canvas has no RectTransform; the callers' max then keeps the size that
    // the hole already has.
    std::array<float, 4> reach{};
    if (const Handle<RectTransform> canvas = CanvasObject()->rectTransform()) {
        std::ranges::transform(CornersOf(*canvas, camera), reach.begin(),
                               [&](Vec2 corner) { return Distance(corner, centre); });
    }
    return reach;
}

Handle<CircleGuidanceController>& CircleGuidanceController::instance() {
    return DriverSlot<CircleGuidanceController>();
}

void CircleGuidanceController::inite(Handle<Image> target) {
    LetClicksThrough(target);
    const Handle<Camera> camera = CanvasObject()->Get<Camera>();
    const Corners around = CornersOf(*target->rectTransform(), camera);
    const std::array<float, 4> reach = CentreOn(around, camera);
    // Half the diagonal, so the circle passes through the corners: a target of 200 by 100 gives
    // about 111.8.
    radius = Distance(around[kBottomLeft], around[kTopRight]) / 2;
    // Taking the larger value means that a new target can widen a hole that is still shrinking,
    // but not make it jump smaller.
    currentRadius = std::max(currentRadius, std::ranges::max(reach));
    material->SetFloat("_Slider", currentRadius);
}

void CircleGuidanceController::Update() {
    // Before the first inite both radii are 0, so nothing moves and the material, not yet fetched,
    // is left alone.
    if (Shrink(currentRadius, radius, shrinkVelocity, _shrinkTime)) material->SetFloat("_Slider", currentRadius);
}

Handle<RectGuidanceController>& RectGuidanceController::instance() { return DriverSlot<RectGuidanceController>(); }

void RectGuidanceController::inite(Handle<Image> target) {
    LetClicksThrough(target);
    const bool isItem = target->name() == "itemImg";
    if (isItem && !target->sprite()) return Log::Error("RectGuidanceController: \"itemImg\" has no sprite");
    Open(*target, isItem ? std::optional(target->sprite()->rect.size()) : std::nullopt);
    // Has to follow Open, which fetches the material through CentreOn.
    material->SetTexture("_Mask", target->mainTexture());
    material->SetVector("_uvRect", UvRectOf(target->sprite()));
}

void RectGuidanceController::inite(Vec2 pos, Vec3 scale, Handle<Transform> parent) {
    const Handle<Image> target = MakeTarget(pos, scale, parent);
    LetClicksThrough(target);
    // Open reads only the image's RectTransform, so it can still measure the target after this.
    target->sceneObject()->SetActive(false);
    Open(*target, std::nullopt);
}

void RectGuidanceController::Open(const Image& target, std::optional<Vec2> size) {
    const Corners around = CornersOf(*target.rectTransform(), nullptr);
    const std::array<float, 4> reach = CentreOn(around, nullptr);
    // Measured along the target's own bottom and left edges, then halved, because the offsets
    // count from the centre.
    targetOffsetX = (size ? size->x : Distance(around[kBottomLeft], around[kBottomRight])) / 2;
    targetOffsetY = (size ? size->y : Distance(around[kBottomLeft], around[kTopLeft])) / 2;
    // X takes one corner on the left and one on the right, Y one above and one below. A distance
    // to a corner is at least the gap to its side, so the hole starts beyond all four edges. On a
    // canvas of 1000 by 600 with the centre at (200, 100), X starts at about 806, though the
    // farther side is only 700 away.
    curentOffsetX = std::max({curentOffsetX, reach[kBottomLeft], reach[kTopRight]});
    curentOffsetY = std::max({curentOffsetY, reach[kTopLeft], reach[kBottomRight]});
    material->SetFloat("_SliderX", curentOffsetX);
    material->SetFloat("_SliderY", curentOffsetY);
}

void RectGuidanceController::Update() {
    if (Shrink(curentOffsetX, targetOffsetX, shrinkVelocityX, shrinkTime))
        material->SetFloat("_SliderX", curentOffsetX);
    if (Shrink(curentOffsetY, targetOffsetY, shrinkVelocityY, shrinkTime))
        material->SetFloat("_SliderY", curentOffsetY);
}
