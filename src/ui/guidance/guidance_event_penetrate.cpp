/*
 * Decides which points the overlay claims and, apart from that, polls the pointer for a click on
 * the target. Update keeps the place of the last press and compares it with the release.
 */
#include "ui/guidance/guidance_event_penetrate.h"

#include "engine/input/input.h"
#include "engine/widgets/screen_points.h"
#include "ui/views/ui_manager.h"

void GuidanceEventPenetrate::SetTarget(Handle<Image> image) {
    target = image;
    mousePos.reset();
}

bool GuidanceEventPenetrate::IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) {
    // True means that the overlay takes the pointer, hence the negation: on the target it must
    // answer false.
    return !IsOnTarget(screenPoint, camera);
}

void GuidanceEventPenetrate::Update() {
    const Vec2 pointer = Input::PointerPosition();
    if (Input::PointerWentDown()) mousePos = pointer;
    // A release without a press since SetTarget is ignored, as is one at negative coordinates.
    if (!Input::PointerWentUp() || !mousePos || pointer.x < 0 || pointer.y < 0) return;

    const auto& views = Service<UI::UIManager::Variables>();
    // Both ends must lie on the target, so dragging onto or off it is no click.
    if (IsOnTarget(pointer, views.uiCamera) && IsOnTarget(*mousePos, views.uiCamera) && views.GuideClickAction) {
        views.GuideClickAction();
    }
}

bool GuidanceEventPenetrate::IsOnTarget(Vec2 screenPoint, Handle<Camera> camera) const {
    return target && target->rectTransform() && ContainsScreenPoint(target->rectTransform(), screenPoint, camera);
}
