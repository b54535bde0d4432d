#pragma once

#include "engine/input/pointer.h"
#include "engine/scene/component.h"

class FadeGroup;
class RectTransform;

/// The on-screen stick, on its touch area. Its base floats to wherever the finger lands. It steers the
/// hero only through the event hub: `moveAction` in each frame of a drive, `startMove` and `endMove` around it.
class Remote final : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    static void Describe(Description<Remote>& d);

    void OnPointerDown(Ref<PointerEvent> event) override;
    void OnDrag(Ref<PointerEvent> event) override;
    void OnPointerUp(Ref<PointerEvent>) override { Release(); }

    /// Begins or ends a drive.
    void move(bool start);

    /// The base, the direction indicator and the thumb.
    Handle<RectTransform> remoteRoot;
    Handle<RectTransform> direImg;
    Handle<RectTransform> circle;
    /// The movement keys drive instead of the pointer.
    bool useKeyboard = false;

private:
    void Start() override;
    void Update() override {
        if (useKeyboard) {
            FollowKeys();
        } else {
            FollowStick();
        }
    }
    void OnDisable() override;
    void OnDestroy() override;

    void Release();
    void FollowKeys();
    void FollowStick();
    void SetAlpha(float value);

    Handle<FadeGroup> remoteGroup;
    bool isMoving = false;
    /// In screen pixels; zero while there is no press.
    Vec2 downPos;
    Vec2 oriPos;
    Vec2 dir;
    float alpha = 1;
    float dragLength = 0;
};
