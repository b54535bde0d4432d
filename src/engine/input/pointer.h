#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

class Camera;
class SceneObject;

/// A touch counts as the left button.
enum class PointerButton { Left, Right, Middle };
constexpr auto EnumNames(PointerButton) { return NumberedNames("Left", "Right", "Middle"); }

/// What a widget is told of a pointer. Positions are screen pixels from the bottom left.
class PointerEvent final : public Counted {
public:
    /// A finger's number from 0, or -1, -2 and -3 for the mouse's buttons.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vec2 position;
    /// The movement since the last event.
    Vec2 delta;
    Vec2 pressPosition;
    bool dragging = false;
    /// The widget under the pointer now, and the one that was under it at the press.
    Handle<SceneObject> hovered;
    Handle<SceneObject> pressed;
    /// The camera of the pressed widget's canvas; none for an overlay.
    Handle<Camera> pressCamera;
};

// A component that derives from one of these hears the pointer while it is enabled. An event goes to
// the widget under the pointer or, failing that, to its nearest ancestor with a handler for it.

class PointerDownHandler {
public:
    virtual void OnPointerDown(Ref<PointerEvent> event) = 0;

protected:
    ~PointerDownHandler() = default;
};

/// Heard by the object that took the press, wherever the pointer is by then.
class PointerUpHandler {
public:
    virtual void OnPointerUp(Ref<PointerEvent> event) = 0;

protected:
    ~PointerUpHandler() = default;
};

/// A press and a release on the same object, which no other object has taken over as a drag.
class PointerClickHandler {
public:
    virtual void OnPointerClick(Ref<PointerEvent> event) = 0;

protected:
    ~PointerClickHandler() = default;
};

/// Heard by the widget under the pointer and by all its ancestors.
class PointerHoverHandler {
public:
    virtual void OnPointerEnter(Ref<PointerEvent> event) = 0;
    virtual void OnPointerExit(Ref<PointerEvent> event) = 0;

protected:
    ~PointerHoverHandler() = default;
};

/// A drag begins once a pressed pointer has moved a few pixels.
class DragHandler {
public:
    virtual void OnBeginDrag(Ref<PointerEvent>) {}
    virtual void OnDrag(Ref<PointerEvent> event) = 0;
    virtual void OnEndDrag(Ref<PointerEvent>) {}

protected:
    ~DragHandler() = default;
};

class WheelHandler {
public:
    /// Up and right are positive.
    virtual void OnWheel(Vec2 notches) = 0;

protected:
    ~WheelHandler() = default;
};

/// Lets the pointer pass through parts of a widget and of its descendants.
class RaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) = 0;

protected:
    ~RaycastFilter() = default;
};
