#pragma once

#include "engine/base/event.h"
#include "engine/widgets/control.h"

/// Picks a number by a press or a drag along its track, from left to right or from the bottom up.
class Slider final : public Control, public DragHandler {
public:
    static void Describe(Description<Slider>& d);

    float value() const { return value_; }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Kept within the range.
    void SetValue(float value);
    void SetRange(float min, float max);

    void OnPointerDown(Ref<PointerEvent> event) override;
    void OnDrag(Ref<PointerEvent> event) override;

    /// Raised by every change, from the pointer or from code.
    Event<float> onValueChanged;

private:
    void OnEnable() override;
    float Allowed(float value) const;
    void ShowValue();
    int axis() const { return vertical_ ? 1 : 0; }

    /// The slider drives the anchors of both. The track is their parent, or else its own rectangle.
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    bool vertical_ = false;
};
