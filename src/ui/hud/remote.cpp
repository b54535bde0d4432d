/*
 * Turns pointer drags or movement keys into drive events. A press sets `downPos`, drags update the
 * direction and the thumb, and `Release` undoes both. `move` holds the driving state and announces
 * its changes, while the per-frame `FollowStick` or `FollowKeys` sends the heading as long as it
 * lasts.
 */
#include "ui/hud/remote.h"

#include "battle/global_manager.h"
#include "core/event_center.h"
#include "engine/base/description.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/groups.h"
#include "ui/hud/screen_mapping.h"

namespace {

// In screen pixels from the press. Beyond `kFreeTravel` the thumb snaps to the rim.
constexpr float kDeadZone = 15;
// A drag of 40 shows the thumb at 40; one of 41 shows it at `kRim`, 50.
constexpr float kFreeTravel = 40;
constexpr float kRim = 50;
constexpr float kLongestDrag = 350;

constexpr float kKeyDeadZone = 0.05f;
constexpr float kDrivingAlpha = 0.3f;
constexpr float kAlphaPerFrame = 0.01f;

/// Anticlockwise from up, 0 to 360.
float Heading(Vec2 v) {
    // `Angle` has no sign, so the right half is mirrored: (-1, 0) gives 90 and (1, 0) gives 270.
    const float angle = Angle(Vec2(0, 1), v);
    return v.x > 0 ? 360 - angle : angle;
}

}  // namespace

void Remote::Describe(Description<Remote>& d) {
    d.Field("remoteRoot", &Remote::remoteRoot)
        .Field("direImg", &Remote::direImg)
        .Field("circle", &Remote::circle)
        .Field("useKeyboard", &Remote::useKeyboard);
}

void Remote::Start() {
    remoteGroup = remoteRoot->sceneObject()->Get<FadeGroup>();
    oriPos = remoteRoot->anchoredPosition();
    // Lets others reset the stick through the event hub; `OnDestroy` clears it, since the callback
    // points at this object.
    Service<EventCenter>().InitMove = Action(this, &Remote::Release);
}

void Remote::OnDisable() {
    // The release would go unheard, and a hero that never stops never fires.
    if (App::IsPlaying() && (isMoving || downPos != Vec2())) Release();
}

void Remote::OnDestroy() { Service<EventCenter>().InitMove.Clear(); }

void Remote::move(bool start) {
    // The state changes before the handlers run, so a handler that calls back sees the new one,
    // and repeated calls announce nothing.
    if (std::exchange(isMoving, start) != start) {
        if (start) {
            Service<EventCenter>().startMove();
        } else {
            Service<EventCenter>().endMove();
        }
    }
    if (!start) dragLength = 0;
}

void Remote::OnPointerDown(Ref<PointerEvent> event) {
    downPos = event->position;
    remoteRoot->SetAnchoredPosition(ScreenToWidget(downPos, sceneObject()->rectTransform()));
    direImg->sceneObject()->SetActive(true);
    direImg->SetLocalRotation({});
    circle->SetAnchoredPosition({});
}

void Remote::OnDrag(Ref<PointerEvent> event) {
    // After a `Release` in mid-drag, further drag events are ignored until the next press.
    if (downPos == Vec2()) return;
    if (GlobalManager::pause()) return Release();
    move(true);
    // A handler of `startMove` may have released the stick.
    if (!isMoving) return;

    const Vec2 drag = event->position - downPos;
    const float length = Magnitude(drag);
    dragLength = std::min(length, kLongestDrag);
    // The drive ends but `downPos` stays, so the same press can start another once it leaves the
    // dead zone.
    if (length < kDeadZone) return move(false);

    dir = Normalized(drag);
    // A drag of (60, 80) has length 100 and direction (0.6, 0.8), so the thumb sits at (30, 40).
    const Vec2 offset = length > kFreeTravel ? dir * kRim : drag;
    circle->SetAnchoredPosition(offset);
    direImg->SetLocalEulerAngles({0, 0, Heading(offset)});
}

void Remote::Release() {
    remoteRoot->SetAnchoredPosition(oriPos);
    direImg->sceneObject()->SetActive(false);
    circle->SetAnchoredPosition({});
    // Cleared before `move`, so an `endMove` handler that disables the stick doesn't cause a
    // second release.
    downPos = {};
    move(false);
}

void Remote::FollowKeys() {
    const Vec2 axes = Input::MovementAxes();
    move(std::abs(axes.x) >= kKeyDeadZone || std::abs(axes.y) >= kKeyDeadZone);
    if (isMoving) Service<EventCenter>().moveAction(Normalized(axes), Heading(axes), dragLength);
}

void Remote::FollowStick() {
    if (isMoving) {
        // Dims once, from full alpha. After the drive it takes about 70 frames to return from 0.3
        // to 1; a drive that resumes in between keeps the alpha reached so far.
        if (alpha >= 1) SetAlpha(kDrivingAlpha);
        Service<EventCenter>().moveAction(dir, direImg->localEulerAngles().z, dragLength);
    } else if (alpha < 1) {
        SetAlpha(alpha + kAlphaPerFrame);
    }
}

void Remote::SetAlpha(float value) {
    alpha = value;
    remoteGroup->SetAlpha(alpha);
}
