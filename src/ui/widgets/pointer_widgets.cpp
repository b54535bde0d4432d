/*
 * Puts a time check in front of the base button's press.
 */
#include "ui/widgets/pointer_widgets.h"

#include "core/timers/time_utils.h"
#include "engine/widgets/image.h"

void UIButton::Describe(Description<UIButton>& d) {
    d.Base<Button>()
        .Field("clickIntervalTime", &UIButton::clickIntervalTime)
        .Field("alpahThreshold", &UIButton::alpahThreshold);
}

void UIButton::Awake() {
    const Handle<Image> image = sceneObject()->Get<Image>();
    if (image && alpahThreshold > -1) image->alphaHitThreshold = alpahThreshold;
}

void UIButton::Press() {
    if (TimeUtils::GetTime() - _lastClickTime < clickIntervalTime) return;
    Button::Press();
    // Ignored clicks do not move the stamp, so they cannot prolong the wait: with an interval of
    // 0.3, clicks at 1.0, 1.2 and 1.35 give two presses.
    _lastClickTime = TimeUtils::GetTime();
}
