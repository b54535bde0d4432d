/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position and size delta,
 * relative to the parent's rectangle. Changed fields go through `LayOut`, which passes a new shape
 * on to the children.
 */
#include "engine/scene/rect_transform.h"

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    SetSizeDelta(max - min);
    // Needs the size just set: offsets 10 and 30 with pivot 0.5 give size delta 20 and position
    // 20.
    SetAnchoredPosition(min + sizeDelta_ * pivot_);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Vec2 low = rect_.min();
    const Vec2 high = rect_.max();
    return {TransformPoint({low, 0}), TransformPoint({low.x, high.y, 0}), TransformPoint({high, 0}),
            TransformPoint({high.x, low.y, 0})};
}

// Keeps the anchored position in step, or the next `LayOut` would move it back.
void RectTransform::OnPositionSet() { anchoredPosition_ = Vec2(localPosition()) - AnchorPoint(); }

void RectTransform::CopyPlacement(const Transform& original) {
    Transform::CopyPlacement(original);
    const auto& other = dynamic_cast<const RectTransform&>(original);
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    anchoredPosition_ = other.anchoredPosition_;
    sizeDelta_ = other.sizeDelta_;
    LayOut();
}

void RectTransform::Change(Vec2& field, Vec2 value) {
    if (value == field || !Accepts({value, 0}, "rectangle value")) return;
    field = value;
    LayOut();
}

void RectTransform::LayOut() {
    // Anchors 0 and 1 in a parent 200 wide with size delta -20 give 180; with pivot 0.5 the
    // rectangle runs from -90 to 90.
    const Vec2 size = (anchorMax_ - anchorMin_) * ParentRect().size() + sizeDelta_;
    const Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Vec3 position(AnchorPoint() + anchoredPosition_, localPosition().z);
    const bool reshaped = rect != rect_;
    if (!reshaped && position == localPosition()) return;
    if (!Accepts(position, "position") || !Accepts({rect.max(), 0}, "size")) return;

    rect_ = rect;
    StoreLocalPosition(position);
    // Children depend on the shape alone, so a mere move does not lay them out again.
    if (reshaped) TellChildrenOfNewShape();
}

Rect RectTransform::ParentRect() const {
    const Handle<RectTransform> above = parent().As<RectTransform>();
    return above ? above->rect_ : Rect();
}

Vec2 RectTransform::AnchorPoint() const {
    const Rect outer = ParentRect();
    return outer.min() + outer.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}
