#pragma once

#include "engine/input/input.h"
#include "support/test_world.h"

/// A person at the screen. Each action goes in as the window's events do, and steps the frames that
/// it takes. Positions are screen pixels from the bottom left.
class TestUser {
public:
    /// With a finger's number it touches; otherwise it has the mouse.
    explicit TestUser(TestWorld& world, int finger = InputEvent::kMouse) : world_(world), finger_(finger) {}

    /// The middle of the active widget that `SceneObject::Find` gives. Throws when there is none.
    static Vec2 PlaceOf(std::string_view widget);

    void Press(Vec2 at, PointerButton button = PointerButton::Left);
    void MoveTo(Vec2 to);
    /// Where the pointer is now.
    void Release();
    void Click(Vec2 at, PointerButton button = PointerButton::Left);
    /// Whatever covers the widget takes the click, as it would a person's.
    void Click(std::string_view widget) { Click(PlaceOf(widget)); }
    /// Presses, moves in even steps, one a frame, and releases.
    void Drag(Vec2 from, Vec2 to, int steps = 5);
    void TurnWheel(Vec2 at, Vec2 notches);

    void HoldKey(std::string_view name);
    void ReleaseKey(std::string_view name);
    /// Strikes the keys one after another.
    void Type(std::initializer_list<std::string_view> keys);

private:
    void Send(InputEvent::Type type, Vec2 at);
    void Send(const InputEvent& event);

    TestWorld& world_;
    int finger_;
    PointerButton button_ = PointerButton::Left;
    Vec2 position_;
};
