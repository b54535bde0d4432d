#pragma once

#include <array>

#include "engine/scene/transform.h"

/// The transform of a widget: a rectangle that is tied to its parent's by two anchors.
///
/// Anchors are fractions of the parent's rectangle, from its bottom left. The size is the distance
/// between the anchors plus `sizeDelta`. The pivot, a fraction of that size, is the local origin; it
/// lies `anchoredPosition` away from the point that divides the anchors as it divides the rectangle.
class RectTransform final : public Transform {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 anchor) { Change(anchorMin_, anchor); }
    void SetAnchorMax(Vec2 anchor) { Change(anchorMax_, anchor); }
    void SetPivot(Vec2 pivot) { Change(pivot_, pivot); }
    void SetAnchoredPosition(Vec2 position) { Change(anchoredPosition_, position); }
    void SetSizeDelta(Vec2 size) { Change(sizeDelta_, size); }

    /// The bottom-left corner from the lower anchor, and the top-right corner from the upper one.
    void SetOffsets(Vec2 min, Vec2 max);

    /// In local space.
    const Rect& rect() const { return rect_; }
    /// Sets `sizeDelta` so that the rectangle has this size under its present anchors.
    void SetSize(Vec2 size) { SetSizeDelta(size - (anchorMax_ - anchorMin_) * ParentRect().size()); }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;

private:
    void OnPositionSet() override;
    void OnParentShapeChanged() override { LayOut(); }
    void CopyPlacement(const Transform& original) override;

    void Change(Vec2& field, Vec2 value);
    void LayOut();
    Rect ParentRect() const;
    Vec2 AnchorPoint() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
};
