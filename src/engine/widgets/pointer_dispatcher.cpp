/*
 * Runs the frame's pointer events through a hit test and calls the handlers on the objects found.
 * Two lists carry state between frames: presses_ holds what is down and who took it, hovers_ the
 * chain of objects under each finger. A press goes through BeginPress, MovePress and EndPress, and
 * LetGo sends its last calls. Handlers may switch the dispatcher off in the middle of this, so
 * dispatching_ puts off the clean-up until the lists are no longer in use.
 */
#include "engine/widgets/pointer_dispatcher.h"

#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "engine/widgets/running.h"

namespace {

using Type = InputEvent::Type;

/// With several dispatchers, the first serves a frame.
struct Dispatched {
    int frame = 0;
};

Handle<SceneObject> ParentOf(const SceneObject& object) {
    const Handle<Transform> parent = object.transform()->parent();
    return parent ? parent->sceneObject() : nullptr;
}

/// The object itself or its nearest ancestor with such a handler.
template <class Handler>
Handle<SceneObject> NearestWith(Handle<SceneObject> object) {
    // Handlers that are not running do not count, so the search climbs past a disabled one to the
    // next ancestor.
    for (bool found = false; object; object = ParentOf(*object)) {
        ForEachRunning<Handler>(*object, [&](Handler&) { found = true; });
        if (found) return object;
    }
    return nullptr;
}

// The argument's type is deduced from the member pointer alone; `type_identity_t` lets the value
// passed merely convert to it. A null target is ignored, which callers use for "nobody took this".
template <class Handler, class Argument>
void Send(Handle<SceneObject> target, void (Handler::*call)(Argument), const std::type_identity_t<Argument>& argument) {
    if (!target) return;
    ForEachRunning<Handler>(*target, [&](Handler& handler) { Guarded([&] { (handler.*call)(argument); }); });
}

Ref<PointerEvent> NewEvent(const InputEvent& input, Handle<SceneObject> hovered) {
    Ref<PointerEvent> event = MakeRef<PointerEvent>();
    event->pointerId = input.pointerId();
    event->button = input.button;
    event->position = input.position;
    event->hovered = hovered;
    return event;
}

}  // namespace

void PointerDispatcher::Update() {
    // The exchange stores this frame's number and yields the one before, so a second dispatcher in
    // the same frame finds its own number and returns.
    if (std::exchange(Service<Dispatched>().frame, Time::FrameCount()) == Time::FrameCount()) return;
    for (const InputEvent& input : Input::PointerEvents()) {
        dispatching_ = true;
        Guarded([&] { Dispatch(input); });
        dispatching_ = false;
        // When a handler has switched the dispatcher off, the rest of the frame's events are
        // dropped.
        if (!isActiveAndEnabled()) return LetGoOfAll();
    }
}

void PointerDispatcher::OnDisable() {
    // A handler that switches the dispatcher off must not change the lists under its own event.
    if (!dispatching_ && App::IsPlaying()) LetGoOfAll();
}

void PointerDispatcher::Dispatch(const InputEvent& input) {
    const WidgetHit hit = input.type == Type::Cancel ? WidgetHit() : WidgetAt(input.position);
    if (input.type == Type::Release || input.type == Type::Cancel) {
        // The press ends before the hover moves. A lifted finger is over nothing any more, while
        // the mouse stays over what it hit.
        EndPress(input, hit);
        return MoveHover(input, input.finger == InputEvent::kMouse ? hit.object : nullptr);
    }

    MoveHover(input, hit.object);
    if (input.type == Type::Press) return BeginPress(input, hit);
    if (input.type == Type::Wheel)
        return Send(NearestWith<WheelHandler>(hit.object), &WheelHandler::OnWheel, input.wheel);
    for (Press& press : presses_) {
        // Ids below `kMouse` are raised to it, so one move of the mouse drives the presses of its
        // several buttons.
        const int finger = std::max(press.event->pointerId, InputEvent::kMouse);
        if (finger == input.finger) MovePress(press, input.position, hit);
    }
}

void PointerDispatcher::BeginPress(const InputEvent& input, const WidgetHit& hit) {
    // Each role is looked up on its own and may fall to a different ancestor: for a button in a
    // list, the button holds the press and takes the click, and the list takes the drag.
    Press press{NewEvent(input, hit.object), NearestWith<PointerDownHandler>(hit.object),
                NearestWith<PointerClickHandler>(hit.object), NearestWith<DragHandler>(hit.object)};
    if (!press.holder) press.holder = NearestWith<PointerUpHandler>(hit.object);
    press.event->pressPosition = input.position;
    press.event->pressed = hit.object;
    press.event->pressCamera = hit.camera;
    // Stored before the handler is called, so that a handler which switches the dispatcher off
    // still gets its release from LetGoOfAll.
    presses_.push_back(press);
    Send(press.holder, &PointerDownHandler::OnPointerDown, press.event);
}

void PointerDispatcher::MovePress(Press& press, Vec2 position, const WidgetHit& hit) {
    PointerEvent& event = *press.event;
    if (position == event.position) return;
    // The delta counts from the last position, not from the press. Moves to 6 and then 12 pixels
    // away begin the drag on the second one, with a delta of 6, and OnDrag follows at once.
    event.delta = position - std::exchange(event.position, position);
    event.hovered = hit.object;
    if (!press.dragTarget) return;

    if (!event.dragging) {
        if (Distance(position, event.pressPosition) < kDragThreshold) return;
        event.dragging = true;
        Send(press.dragTarget, &DragHandler::OnBeginDrag, press.event);
        // A button in a list lets go when the list begins to scroll.
        if (press.clickTarget != press.dragTarget) press.clickTarget = nullptr;
        if (press.holder != press.dragTarget) {
            // Clearing the holder first keeps LetGo from sending it a second release.
            Send(std::exchange(press.holder, nullptr), &PointerUpHandler::OnPointerUp, press.event);
        }
    }
    Send(press.dragTarget, &DragHandler::OnDrag, press.event);
}

void PointerDispatcher::EndPress(const InputEvent& input, const WidgetHit& hit) {
    const auto found =
        std::ranges::find(presses_, input.pointerId(), [](const Press& press) { return press.event->pointerId; });
    if (found == presses_.end()) return;
    // Taken out of the list before anything is sent, so LetGoOfAll cannot let go of the same press
    // again.
    Press press = std::move(*found);
    presses_.erase(found);
    press.event->delta = {};
    // A release may come at a new position, which can still move or even begin a drag, and so
    // cancel the click.
    if (input.type == Type::Release) MovePress(press, input.position, hit);
    // Handlers are compared, not the objects hit: pressing a button's label and releasing on its
    // background still clicks. A cancel has no hit, so it never clicks.
    LetGo(press, press.clickTarget == NearestWith<PointerClickHandler>(hit.object));
}

void PointerDispatcher::LetGo(const Press& press, bool click) {
    Send(press.holder, &PointerUpHandler::OnPointerUp, press.event);
    if (click) Send(press.clickTarget, &PointerClickHandler::OnPointerClick, press.event);
    if (press.event->dragging) Send(press.dragTarget, &DragHandler::OnEndDrag, press.event);
}

void PointerDispatcher::MoveHover(const InputEvent& input, Handle<SceneObject> over) {
    auto hover = std::ranges::find(hovers_, input.finger, &Hover::finger);
    if (hover == hovers_.end()) hover = hovers_.insert(hover, {input.finger});
    std::vector<Handle<SceneObject>> now;
    for (Handle<SceneObject> object = over; object; object = ParentOf(*object)) now.push_back(object);
    // The new chain is stored before anything is sent. Going from button A to button B in one
    // panel, A gets an exit and then B an enter, while the panel, being in both chains, hears
    // nothing.
    const std::vector<Handle<SceneObject>> before = std::exchange(hover->objects, now);

    const auto sendToThoseOnlyIn = [&](const auto& objects, const auto& others, auto call) {
        for (const Handle<SceneObject> object : objects) {
            if (std::ranges::count(others, object) == 0) Send(object, call, NewEvent(input, over));
        }
    };
    sendToThoseOnlyIn(before, now, &PointerHoverHandler::OnPointerExit);
    sendToThoseOnlyIn(now, before, &PointerHoverHandler::OnPointerEnter);
}

void PointerDispatcher::LetGoOfAll() {
    // Set here too, so that OnDisable does not start this again from one of the handlers called
    // below.
    dispatching_ = true;
    for (const Press& press : std::exchange(presses_, {})) LetGo(press, false);
    for (size_t i = 0; i < hovers_.size(); ++i) {
        MoveHover({Type::Cancel, Input::PointerPosition(), hovers_[i].finger}, nullptr);
    }
    dispatching_ = false;
}
