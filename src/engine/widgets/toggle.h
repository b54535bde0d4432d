#pragma once

#include "engine/base/event.h"
#include "engine/widgets/control.h"

/// Each click flips it.
class Toggle final : public Control, public PointerClickHandler {
public:
    static void Describe(Description<Toggle>& d);

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void OnPointerClick(Ref<PointerEvent> event) override;

    /// Raised by every change, from a click or from code.
    Event<bool> onValueChanged;

private:
    void OnEnable() override;
    void ShowMark();

    /// Shown only while the toggle is on.
    Handle<Graphic> checkMark_;
    bool isOn_ = false;
};
