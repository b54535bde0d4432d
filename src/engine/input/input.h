#pragma once

#include <span>
#include <string_view>

#include "engine/input/pointer.h"

/// A key, by its place on the keyboard.
enum class Key {};

/// Something that a mouse, a finger or the keyboard did. Positions are screen pixels from the bottom left.
struct InputEvent {
    enum class Type { Press, Move, Release, Cancel, Wheel, KeyDown, KeyUp };
    static constexpr int kMouse = -1;

    Type type = Type::Move;
    Vec2 position;
    /// A finger's number, from 0.
    int finger = kMouse;
    PointerButton button = PointerButton::Left;
    /// Notches of the wheel; up and right are positive.
    Vec2 wheel;
    Key key{};

    /// As `PointerEvent::pointerId`.
    int pointerId() const { return finger == kMouse ? kMouse - static_cast<int>(button) : finger; }
};

/// The state of pointers and keys. It changes only at the start of a frame.
namespace Input {

/// The way in for the window, replays and tests alike. The event counts from the next frame.
void Post(const InputEvent& event);
/// Lets go of every key and cancels every press, for when their releases would go unheard.
void ReleaseAll();
/// What the pointers did before this frame, in order. Each release or cancel has had its press.
std::span<const InputEvent> PointerEvents();

// The mouse, or else the finger that came down first, which counts as the left button.
Vec2 PointerPosition();
bool PointerHeld(PointerButton button = PointerButton::Left);
bool PointerWentDown(PointerButton button = PointerButton::Left);
bool PointerWentUp(PointerButton button = PointerButton::Left);

/// From a name such as "A", "Left", "Space" or "Escape", in any letter case. Throws for an unknown one.
Key KeyNamed(std::string_view name);
bool KeyHeld(Key key);
bool KeyWentDown(Key key);
bool KeyWentUp(Key key);
/// A key, a mouse button or a finger.
bool AnyHeld();
/// The arrow keys and W, A, S, D. Each axis is -1, 0 or 1; right and up are positive.
Vec2 MovementAxes();

}  // namespace Input
