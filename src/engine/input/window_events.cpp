/*
 * Drains SDL's event queue and translates what matters into `Input` posts and `App` calls.
 * `PumpWindowEvents` hands each event to `OnEvent`, which picks a translator by type; other types
 * are dropped. Positions leave here as screen points, whatever units SDL used. The only state kept
 * between calls is the table of fingers that are down.
 */
#include "engine/input/window_events.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/scene/application.h"

namespace {

using Type = InputEvent::Type;

/// The system's ids of the fingers that are down, each at the index that is its number.
struct Fingers {
    // A lifted finger leaves an empty slot, so the others keep their numbers. If 0 and 1 are down
    // and 0 lifts, the next finger becomes 0.
    std::vector<std::optional<SDL_FingerID>> ids;
};

Vec2 ScreenSize() { return Vec2(Screen::Width(), Screen::Height()); }

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    // In the order of SDL's button numbers, which differs from that of `PointerButton`.
    constexpr PointerButton kButtons[] = {PointerButton::Left, PointerButton::Middle, PointerButton::Right};
    // SDL also reports touches as mouse events; they are dropped because `OnFinger` posts them
    // already. The range check keeps the index below within the table.
    if (event.which == SDL_TOUCH_MOUSEID || event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT) return;
    Input::Post({.type = event.state == SDL_PRESSED ? Type::Press : Type::Release,
                 .position = Window::ToScreenPoint({event.x, event.y}),
                 .button = kButtons[event.button - SDL_BUTTON_LEFT]});
}

void OnMouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which != SDL_TOUCH_MOUSEID) Input::Post({Type::Move, Window::ToScreenPoint({event.x, event.y})});
}

void OnWheel(const SDL_MouseWheelEvent& event) {
    Input::Post({.type = Type::Wheel,
                 .position = Window::ToScreenPoint({event.mouseX, event.mouseY}),
                 .wheel = {event.preciseX, event.preciseY}});
}

void OnFinger(Type type, const SDL_TouchFingerEvent& event) {
    auto& ids = Service<Fingers>().ids;
    auto slot = std::ranges::find(ids, std::optional(event.fingerId));
    if (slot == ids.end()) {
        // A move or release of a finger whose press was not seen has no number, so it is ignored.
        if (type != Type::Press) return;
        slot = std::ranges::find(ids, std::optional<SDL_FingerID>());
        // `emplace` may move the storage, so its result replaces the old iterator.
        if (slot == ids.end()) slot = ids.emplace(slot);
    }
    *slot = type == Type::Release ? std::nullopt : std::optional(event.fingerId);
    // SDL gives finger positions as fractions from the top left: a y of 0.25 on a screen 800 high
    // becomes 600. The slot was emptied, not erased, so its index is still right for a release.
    Input::Post({type, Vec2(event.x, 1 - event.y) * ScreenSize(), static_cast<int>(slot - ids.begin())});
}

void OnKey(Type type, const SDL_KeyboardEvent& event) {
    // The cast relies on `Key` having the values of SDL's scancodes.
    Input::Post({.type = type, .key = static_cast<Key>(event.keysym.scancode)});
}

void OnWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return App::SetFocus(true);
        // The release of a held key may go to another window once the focus is gone, so
        // `ReleaseAll` comes first.
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::ReleaseAll(); return App::SetFocus(false);
        case SDL_WINDOWEVENT_MINIMIZED: return App::SetPaused(true);
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: return App::SetPaused(false);
        case SDL_WINDOWEVENT_CLOSE: return App::Quit(0);
        default: return;
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button);
        case SDL_MOUSEMOTION: return OnMouseMotion(event.motion);
        case SDL_MOUSEWHEEL: return OnWheel(event.wheel);
        case SDL_FINGERDOWN: return OnFinger(Type::Press, event.tfinger);
        case SDL_FINGERMOTION: return OnFinger(Type::Move, event.tfinger);
        case SDL_FINGERUP: return OnFinger(Type::Release, event.tfinger);
        case SDL_KEYDOWN: return OnKey(Type::KeyDown, event.key);
        case SDL_KEYUP: return OnKey(Type::KeyUp, event.key);
        case SDL_WINDOWEVENT: return OnWindow(event.window);
        case SDL_QUIT: return App::Quit(0);
        default: return;
    }
}

}  // namespace

void PumpWindowEvents() {
    if (!Window::IsOpen()) return;
    for (SDL_Event event; SDL_PollEvent(&event);) OnEvent(event);
}
