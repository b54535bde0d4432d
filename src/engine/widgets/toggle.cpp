/*
 * Keeps an on/off state, changed by clicks or by code, and shows it by tinting the check mark.
 */
#include "engine/widgets/toggle.h"

void Toggle::Describe(Description<Toggle>& d) {
    d.Base<Control>().Field("isOn", &Toggle::isOn_).Field("checkMark", &Toggle::checkMark_);
}

void Toggle::SetIsOn(bool on) {
    // The new state is stored first, so listeners already read it from `isOn()`. Setting the
    // present state raises nothing.
    if (std::exchange(isOn_, on) == on) return;
    ShowMark();
    onValueChanged(on);
}

void Toggle::OnPointerClick(Ref<PointerEvent> event) {
    if (Takes(*event)) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Control::OnEnable();
    // The state may have come from the description's fields, without `SetIsOn`, so the mark is
    // brought into line here.
    ShowMark();
}

void Toggle::ShowMark() {
    if (checkMark_) checkMark_->SetTint(isOn_ ? kWhite : kTransparent);
}
