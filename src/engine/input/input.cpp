/*
 * Turns posted events into the pointer and key state that is read during a frame. `Post` and
 * `ReleaseAll` only append to one queue, which keeps their order; the handler for `Phase::Input`
 * empties it, and the state then holds until the next frame. Pointer events must pass `TrackPress`
 * to be listed, and only those of the mouse or the leading finger move the position and the
 * buttons.
 */
#include "engine/input/input.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <bitset>
#include <optional>

#include "engine/base/error.h"
#include "engine/scene/application.h"

namespace {

using Type = InputEvent::Type;

// Switches that remember the changes of the current frame. A tap that starts and ends within one
// frame sets both `wentDown` and `wentUp` though `held` ends up false, so it is not missed.
template <size_t N>
struct Switches {
    void Set(size_t index, bool on) {
        // Ignores repeats, such as those of a key held down, which would otherwise count as new
        // presses.
        if (index >= N || held[index] == on) return;
        held[index] = on;
        (on ? wentDown : wentUp)[index] = true;
    }

    void BeginFrame() {
        wentDown.reset();
        wentUp.reset();
    }

    std::bitset<N> held, wentDown, wentUp;
};

struct InputState {
    InputState() {
        // The handler keeps `this`, so the state must not move or die while frames still run.
        App::On(Phase::Input, [this] { BeginFrame(); });
    }

    void BeginFrame() {
        keys.BeginFrame();
        buttons.BeginFrame();
        pointerEvents.clear();
        for (const std::optional<InputEvent>& event : posted) {
            if (event) {
                Apply(*event);
            } else {
                ReleaseAll();
            }
        }
        posted.clear();
    }

    void Apply(const InputEvent& event) {
        if (event.type == Type::KeyDown || event.type == Type::KeyUp) {
            return keys.Set(static_cast<size_t>(event.key), event.type == Type::KeyDown);
        }
        // Has to be settled before `TrackPress` changes `presses`. If finger 0 leads and lifts
        // while finger 1 is down, finger 1 does not take over: the list is not empty, and
        // `leadingFinger` is still 0.
        const bool leads = event.finger == InputEvent::kMouse || presses.empty() || event.finger == leadingFinger;
        if (!TrackPress(event)) return;
        pointerEvents.push_back(event);
        if (!leads) return;

        position = event.position;
        const auto button = static_cast<size_t>(event.button);
        if (event.type == Type::Press) leadingFinger = event.finger;
        if (event.type == Type::Press || event.type == Type::Release) buttons.Set(button, event.type == Type::Press);
        // Lets go without setting `wentUp`, so that a cancelled press does not pass for a release.
        if (event.type == Type::Cancel) buttons.held[button] = false;
    }

    /// False for an event that makes no sense: a second press, or anything else from a finger that is not down.
    bool TrackPress(const InputEvent& event) {
        // Mouse buttons have an id each, so several can be down at once as separate presses.
        const auto press = std::ranges::find(presses, event.pointerId(), &InputEvent::pointerId);
        const bool down = press != presses.end();
        if (event.type == Type::Move || event.type == Type::Wheel) return down || event.finger == InputEvent::kMouse;
        // Refuses both a press of what is down and a release or cancel of what is not.
        if (down == (event.type == Type::Press)) return false;
        if (down) {
            presses.erase(press);
        } else {
            presses.push_back(event);
        }
        return true;
    }

    void ReleaseAll() {
        // Unlike cancelled buttons, these keys do report `wentUp`. Those that went up earlier in
        // the same frame keep their mark.
        keys.wentUp |= std::exchange(keys.held, {});
        // `Apply` takes each cancelled press off the list through `TrackPress`, which ends the
        // loop. The event is a copy because its original is erased on the way.
        while (!presses.empty()) {
            InputEvent cancel = presses.back();
            cancel.type = Type::Cancel;
            cancel.position = position;
            Apply(cancel);
        }
    }

    /// None stands for `ReleaseAll`.
    std::vector<std::optional<InputEvent>> posted;
    std::vector<InputEvent> pointerEvents;
    std::vector<InputEvent> presses;
    Switches<SDL_NUM_SCANCODES> keys;
    Switches<3> buttons;
    Vec2 position;
    int leadingFinger = InputEvent::kMouse;
};

InputState& State() { return Service<InputState>(); }

float EitherHeld(SDL_Scancode first, SDL_Scancode second) {
    return State().keys.held[first] || State().keys.held[second] ? 1 : 0;
}

}  // namespace

void Input::Post(const InputEvent& event) { State().posted.emplace_back(event); }

// Queued as an empty entry, so that events posted before it are applied first and later ones
// survive it.
void Input::ReleaseAll() { State().posted.emplace_back(); }

std::span<const InputEvent> Input::PointerEvents() { return State().pointerEvents; }

Vec2 Input::PointerPosition() { return State().position; }

// `test` throws `std::out_of_range` for a value beyond the set, where `Set` ignores it.
bool Input::PointerHeld(PointerButton button) { return State().buttons.held.test(static_cast<size_t>(button)); }

bool Input::PointerWentDown(PointerButton button) { return State().buttons.wentDown.test(static_cast<size_t>(button)); }

bool Input::PointerWentUp(PointerButton button) { return State().buttons.wentUp.test(static_cast<size_t>(button)); }

// The key's value is the SDL scancode itself, which the key queries use as an index.
Key Input::KeyNamed(std::string_view name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) throw Error("there is no key \"{}\"", name);
    return static_cast<Key>(code);
}

bool Input::KeyHeld(Key key) { return State().keys.held.test(static_cast<size_t>(key)); }

bool Input::KeyWentDown(Key key) { return State().keys.wentDown.test(static_cast<size_t>(key)); }

bool Input::KeyWentUp(Key key) { return State().keys.wentUp.test(static_cast<size_t>(key)); }

// Asks `presses` and not `buttons`, which know nothing of fingers that do not lead.
bool Input::AnyHeld() { return State().keys.held.any() || !State().presses.empty(); }

// Opposite keys cancel out: left and right together give 1 - 1 = 0. The right arrow with D still
// gives 1.
Vec2 Input::MovementAxes() {
    return {EitherHeld(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - EitherHeld(SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
            EitherHeld(SDL_SCANCODE_UP, SDL_SCANCODE_W) - EitherHeld(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)};
}
