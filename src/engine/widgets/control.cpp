/*
 * Turns presses, locking and disabling into one tint on a graphic. Handlers change a flag and then
 * call ShowState, which works out the tint afresh from both flags.
 */
#include "engine/widgets/control.h"

void Control::Describe(Description<Control>& d) {
    d.Field("interactable", &Control::interactable_)
        .Field("targetGraphic", &Control::targetGraphic_)
        .Field("pressedColor", &Control::pressedColor_)
        .Field("lockedColor", &Control::lockedColor_);
}

void Control::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ShowState();
}

void Control::OnPointerDown(Ref<PointerEvent> event) {
    if (!Takes(*event)) return;
    pressed_ = true;
    ShowState();
}

// Takes is not asked here: a control that was locked while held must still forget the press, or it
// would look pressed once unlocked.
void Control::OnPointerUp(Ref<PointerEvent> event) {
    if (event->button != PointerButton::Left) return;
    pressed_ = false;
    ShowState();
}

void Control::OnDisable() {
    pressed_ = false;
    ShowState();
}

bool Control::Takes(const PointerEvent& event) const {
    return event.button == PointerButton::Left && isActiveAndEnabled() && interactable_;
}

void Control::ShowState() {
    const Handle<Graphic> target = targetGraphic_ ? targetGraphic_ : sceneObject()->Get<Graphic>();
    // Locked wins over pressed, so locking a held control shows at once.
    if (target) target->SetTint(!interactable_ ? lockedColor_ : pressed_ ? pressedColor_ : kWhite);
}
