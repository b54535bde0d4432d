/*
 * Turns a person's actions into input events and steps the world after each one. Pointer actions
 * pass through the `Send` that remembers the position, while wheel and key events go straight to
 * the one that posts. As every event has a frame to itself, a click takes two frames and a drag of
 * five steps takes seven.
 */
#include "support/test_user.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/screen_points.h"

Vec2 TestUser::PlaceOf(std::string_view widget) {
    const Handle<SceneObject> object = SceneObject::Find(widget);
    // An object that has no `rectTransform` or stands under no canvas is treated like a missing
    // widget.
    const Handle<Canvas> root = object && object->rectTransform() ? Canvas::RootOf(*object->transform()) : nullptr;
    if (!root) throw Error("no widget \"{}\" is shown", widget);
    return ScreenBounds(object->rectTransform(), root->camera()).center();
}

void TestUser::Press(Vec2 at, PointerButton button) {
    // Kept so that the moves and the release that follow carry the same button.
    button_ = button;
    Send(InputEvent::Type::Press, at);
}

void TestUser::MoveTo(Vec2 to) { Send(InputEvent::Type::Move, to); }

void TestUser::Release() { Send(InputEvent::Type::Release, position_); }

void TestUser::Click(Vec2 at, PointerButton button) {
    Press(at, button);
    Release();
}

void TestUser::Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    // Starting at 1 avoids repeating the press position and ends exactly on `to`: from 0 to 100 in
    // five steps gives 20, 40, 60, 80 and 100.
    for (int step = 1; step <= steps; ++step)
        MoveTo(Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
    Release();
}

void TestUser::TurnWheel(Vec2 at, Vec2 notches) {
    // This leaves `position_` alone, so a later `Release` still happens where the pointer last
    // went.
    Send({.type = InputEvent::Type::Wheel, .position = at, .wheel = notches});
}

void TestUser::HoldKey(std::string_view name) {
    Send({.type = InputEvent::Type::KeyDown, .key = Input::KeyNamed(name)});
}

void TestUser::ReleaseKey(std::string_view name) {
    Send({.type = InputEvent::Type::KeyUp, .key = Input::KeyNamed(name)});
}

void TestUser::Type(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        HoldKey(key);
        ReleaseKey(key);
    }
}

void TestUser::Send(InputEvent::Type type, Vec2 at) {
    position_ = at;
    Send({type, at, finger_, button_});
}

void TestUser::Send(const InputEvent& event) {
    // The event has to be posted before the step, so that this frame handles it.
    Input::Post(event);
    world_.Step();
}
