#pragma once

#include "engine/input/pointer.h"
#include "engine/widgets/graphic.h"

/// What buttons, toggles, sliders and drop-downs share: they can be locked, and show their state as a tint.
class Control : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Describe(Description<Control>& d);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    void OnPointerDown(Ref<PointerEvent> event) override;
    void OnPointerUp(Ref<PointerEvent> event) override;

protected:
    void OnEnable() override { ShowState(); }
    void OnDisable() override;

    /// The left button, on a control that is enabled and interactable.
    bool Takes(const PointerEvent& event) const;

private:
    void ShowState();

    /// None for the graphic of the control's own object.
    Handle<Graphic> targetGraphic_;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color lockedColor_{0.78f, 0.78f, 0.78f, 0.5f};
    bool interactable_ = true;
    bool pressed_ = false;
};
