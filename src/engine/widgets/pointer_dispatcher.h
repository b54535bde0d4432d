#pragma once

#include "engine/input/input.h"
#include "engine/widgets/hit_test.h"

/// Turns what the pointers did into the events of engine/input/pointer.h, in its update. Without an
/// enabled one no widget hears anything; switching it off lets go of what is held, without a click.
class PointerDispatcher final : public Component {
public:
    /// In pixels.
    static constexpr float kDragThreshold = 10;

private:
    /// A button or finger that is down, and who has taken it.
    struct Press {
        Ref<PointerEvent> event;
        Handle<SceneObject> holder;
        Handle<SceneObject> clickTarget;
        Handle<SceneObject> dragTarget;
    };

    /// The objects that a finger or the mouse is over, innermost first.
    struct Hover {
        int finger = 0;
        std::vector<Handle<SceneObject>> objects;
    };

    void Update() override;
    void OnDisable() override;

    void Dispatch(const InputEvent& input);
    void BeginPress(const InputEvent& input, const WidgetHit& hit);
    void MovePress(Press& press, Vec2 position, const WidgetHit& hit);
    void EndPress(const InputEvent& input, const WidgetHit& hit);
    void LetGo(const Press& press, bool click);
    void MoveHover(const InputEvent& input, Handle<SceneObject> over);
    void LetGoOfAll();

    std::vector<Press> presses_;
    std::vector<Hover> hovers_;
    bool dispatching_ = false;
};
