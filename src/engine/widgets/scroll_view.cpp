/*
 * Moves content within the range that keeps the viewport covered. Drag and wheel handlers place it
 * as events arrive; LateUpdate then measures the speed of a drag, or lets the content coast and
 * spring back when nobody holds it, and reports a change of position. Moves go through Place,
 * which leaves a locked axis alone.
 */
#include "engine/widgets/scroll_view.h"

#include <glm/common.hpp>

#include "engine/scene/clock.h"
#include "engine/widgets/screen_points.h"

namespace {

/// The share of its speed that coasting content still has after a second.
constexpr float kSpeedKept = 0.135f;
/// Rates, per second, of the spring back and of the measured speed following the pointer's.
constexpr float kSpringRate = 14;
constexpr float kFollowRate = 20;
/// The share of a pull past the ends that the content follows.
constexpr float kGive = 0.35f;
constexpr float kUnitsPerNotch = 60;
// In units per second; slower content stops.
constexpr float kRestSpeed = 1;
// Also the least travel that counts as scrollable.
constexpr float kRestDistance = 0.1f;

}  // namespace

void ScrollView::Describe(Description<ScrollView>& d) {
    d.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("elastic", &ScrollView::elastic)
        .Field("inertia", &ScrollView::inertia);
}

Vec2 ScrollView::Range::Nearest(Vec2 position) const { return glm::clamp(position, low, high); }

ScrollView::Range ScrollView::AllowedRange() const {
    const std::array<Vec3, 4> corners = View()->WorldCorners();
    const Vec2 viewLow = Space()->InverseTransformPoint(corners[0]);
    const Vec2 viewHigh = Space()->InverseTransformPoint(corners[2]);
    const Vec2 scale = content->localScale();
    // Local minus anchored position does not change as the content moves, so taking it off turns
    // the limits into anchored positions.
    const Vec2 anchor = Vec2(content->localPosition()) - content->anchoredPosition();
    // At `low` the top right edges of content and view meet, at `high` the bottom left ones. A
    // view from 0 to 100 and content from 0 to 300 allow -200 to 0.
    const Vec2 low = viewHigh - content->rect().max() * scale - anchor;
    const Vec2 high = viewLow - content->rect().min() * scale - anchor;
    // Content that is smaller than the viewport rests where its pivot says.
    const Vec2 spare = glm::max(low - high, Vec2(0));
    // Content 40 wide with its pivot in the middle, in a view of 100, gives 80 and 20 with 60 to
    // spare; both limits become 50, which centres it.
    const Vec2 top = high + spare * content->pivot();
    return {glm::min(low, top), top};
}

Vec2 ScrollView::normalizedPosition() const {
    if (!Space()) return {};
    const Range range = AllowedRange();
    const Vec2 travel = range.high - range.low;
    const Vec2 done = range.high - content->anchoredPosition();
    // In a range of -200 to 0, position -50 gives 0.25. Content pulled past an end gives a value
    // outside 0 to 1.
    return {travel.x > kRestDistance ? done.x / travel.x : 0, travel.y > kRestDistance ? done.y / travel.y : 0};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (!Space()) return;
    const Range range = AllowedRange();
    SetContentPosition(range.high - (range.high - range.low) * glm::clamp(position, 0.0f, 1.0f));
}

void ScrollView::SetContentPosition(Vec2 position) {
    velocity_ = {};
    Place(position);
}

void ScrollView::Place(Vec2 position) {
    const Vec2 present = content->anchoredPosition();
    content->SetAnchoredPosition({horizontal ? position.x : present.x, vertical ? position.y : present.y});
}

void ScrollView::OnBeginDrag(Ref<PointerEvent> event) {
    // A second pointer cannot take over a drag that is under way.
    if (drag_ || event->button != PointerButton::Left || !Space()) return;
    if (const std::optional<Vec2> point = ScreenToLocalPoint(Space(), event->position, event->pressCamera)) {
        drag_ = {event->pointerId, *point, content->anchoredPosition()};
        velocity_ = {};
    }
}

void ScrollView::OnDrag(Ref<PointerEvent> event) {
    if (!drag_ || drag_->pointerId != event->pointerId || !Space()) return;
    if (const std::optional<Vec2> point = ScreenToLocalPoint(Space(), event->position, event->pressCamera)) {
        // Counted from the start of the drag rather than added up from deltas, so the resistance
        // below does not build up. With a limit of 0, a pull to 100 places the content at 35, or
        // at 0 when not elastic.
        const Vec2 pulled = drag_->contentStart + *point - drag_->pointerStart;
        Place(Lerp(AllowedRange().Nearest(pulled), pulled, elastic ? kGive : 0));
    }
}

void ScrollView::OnEndDrag(Ref<PointerEvent> event) {
    if (drag_ && drag_->pointerId == event->pointerId) drag_.reset();
}

void ScrollView::OnWheel(Vec2 notches) {
    if (!Space()) return;
    // A view that scrolls only sideways uses the wheel's vertical notches too: (0, 1) becomes (-1,
    // 1), which moves the content 60 units right.
    if (!vertical) notches.x -= notches.y;
    SetContentPosition(AllowedRange().Nearest(content->anchoredPosition() - notches * kUnitsPerNotch));
}

void ScrollView::OnDisable() {
    drag_.reset();
    velocity_ = {};
}

void ScrollView::LateUpdate() {
    if (!Space()) return;
    const Seconds step = Time::UnscaledDelta();
    if (!drag_) {
        Coast(step);
    } else if (inertia && lastPosition_ && step > 0) {
        // The speed follows the pointer's gradually, so one uneven frame does not decide the
        // throw. Without inertia it stays at the zero that OnBeginDrag set, and Coast merely
        // springs back.
        velocity_ = Lerp(velocity_, (content->anchoredPosition() - *lastPosition_) / step, kFollowRate * step);
    }
    const Vec2 position = content->anchoredPosition();
    // The first frame has no last position and so raises nothing. Moves made by other code are
    // noticed as well.
    if (std::exchange(lastPosition_, position).value_or(position) != position) onValueChanged(normalizedPosition());
}

void ScrollView::Coast(Seconds step) {
    // The power makes the slowing independent of the frame rate: two half steps keep as much speed
    // as one whole step.
    velocity_ *= std::pow(kSpeedKept, step);
    Vec2 position = content->anchoredPosition() + velocity_ * step;
    const Vec2 inside = AllowedRange().Nearest(position);
    const float spring = elastic ? std::exp(-kSpringRate * step) : 0;
    for (const int axis : {0, 1}) {
        if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0;
        const float beyond = position[axis] - inside[axis];
        // Rounding moves the ends a little; content that rests on one must not follow that.
        if (std::abs(beyond) <= kRestDistance) continue;
        velocity_[axis] *= spring * spring;
        // A step of 0.016 s shrinks an overshoot of 35 to about 28. Once close enough it snaps to
        // the end, as it does at once when not elastic, since the spring is then 0.
        position[axis] = inside[axis] + (std::abs(beyond * spring) > kRestDistance ? beyond * spring : 0);
    }
    Place(position);
}
