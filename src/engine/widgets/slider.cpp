/*
 * Turns a pointer position on the track into a value, and the value into anchors for the fill and
 * the handle. Changes from the pointer, code or a new range meet in SetValue, which limits the
 * value, shows it and then raises the event.
 */
#include "engine/widgets/slider.h"

#include "engine/widgets/screen_points.h"

namespace {

void SetAnchors(Handle<RectTransform> part, int axis, float from, float to) {
    if (!part) return;
    Vec2 min = part->anchorMin();
    Vec2 max = part->anchorMax();
    // The other axis keeps its anchors.
    min[axis] = from;
    max[axis] = to;
    part->SetAnchorMin(min);
    part->SetAnchorMax(max);
}

}  // namespace

void Slider::Describe(Description<Slider>& d) {
    d.Base<Control>()
        .Field("fill", &Slider::fill_)
        .Field("handle", &Slider::handle_)
        .Field("value", &Slider::value_)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("vertical", &Slider::vertical_);
}

void Slider::SetValue(float value) {
    const float before = std::exchange(value_, Allowed(value));
    ShowValue();
    if (value_ != before) onValueChanged(value_);
}

void Slider::SetRange(float min, float max) {
    // The difference also catches a range whose ends are finite but too far apart for a float.
    if (!std::isfinite(max - min)) throw Error("the range of a slider must be finite");
    minValue_ = min;
    maxValue_ = max;
    // Fits the present value to the new range: 8 becomes 5 in a range of 0 to 5, and the event is
    // raised.
    SetValue(value_);
}

void Slider::OnPointerDown(Ref<PointerEvent> event) {
    Control::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(Ref<PointerEvent> event) {
    const Handle<RectTransform> part = handle_ ? handle_ : fill_;
    const Handle<RectTransform> track = (part ? part->parent() : transform()).As<RectTransform>();
    // A track without length would mean dividing by zero below.
    if (!Takes(*event) || !track || track->rect().size()[axis()] <= 0) return;
    if (const std::optional<Vec2> point = ScreenToLocalPoint(track, event->position, event->pressCamera)) {
        const Rect& rect = track->rect();
        // 50 along a track of 200 gives 2.5 in a range of 0 to 10. Points past the ends are
        // limited by SetValue.
        SetValue(Lerp(minValue_, maxValue_, (*point - rect.min())[axis()] / rect.size()[axis()]));
    }
}

void Slider::OnEnable() {
    Control::OnEnable();
    // Described fields can be filled without SetValue, so the value is limited here, without an
    // event.
    value_ = Allowed(value_);
    ShowValue();
}

float Slider::Allowed(float value) const {
    return Clamp(wholeNumbers_ ? std::round(value) : value, minValue_, maxValue_);
}

void Slider::ShowValue() {
    // An empty range shows as 0 instead of dividing by zero.
    const float fraction = maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0;
    SetAnchors(fill_, axis(), 0, fraction);
    SetAnchors(handle_, axis(), fraction, fraction);
}
