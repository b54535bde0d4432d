#include "engine/input/input.h"

#include "engine/lua/bindings/bindings.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Lua {

namespace {

auto ForButton(bool (*query)(PointerButton)) {
    return [query](std::optional<PointerButton> button) { return query(button.value_or(PointerButton::Left)); };
}

auto ForKey(bool (*query)(Key)) {
    return [query](std::string_view name) { return query(Input::KeyNamed(name)); };
}

}  // namespace

void BindInput(State& lua) {
    lua.Enum<PointerButton>("PointerButton");
    lua.Class<PointerEvent>("PointerEvent")
        .Constructor<>()
        .Field("pointerId", &PointerEvent::pointerId)
        .Field("button", &PointerEvent::button)
        .Field("position", &PointerEvent::position)
        .Field("delta", &PointerEvent::delta)
        .Field("pressPosition", &PointerEvent::pressPosition)
        .Getter("dragging", &PointerEvent::dragging)
        .Getter("hovered", &PointerEvent::hovered)
        .Getter("pressed", &PointerEvent::pressed)
        .Getter("pressCamera", &PointerEvent::pressCamera);
    lua.Namespace("Input")
        .StaticGetter("pointerPosition", Input::PointerPosition)
        .StaticGetter("movementAxes", Input::MovementAxes)
        .StaticGetter("anyHeld", Input::AnyHeld)
        .Function("PointerHeld", ForButton(Input::PointerHeld))
        .Function("PointerWentDown", ForButton(Input::PointerWentDown))
        .Function("PointerWentUp", ForButton(Input::PointerWentUp))
        .Function("KeyHeld", ForKey(Input::KeyHeld))
        .Function("KeyWentDown", ForKey(Input::KeyWentDown))
        .Function("KeyWentUp", ForKey(Input::KeyWentUp));
}

}  // namespace Lua
