#pragma once

#include "engine/base/callback.h"
#include "engine/input/pointer.h"
#include "engine/scene/scene_object.h"

/// A wheel of items on a circle around `rotateRoot`. A drag turns it within limits, and it coasts on
/// after the release. A wheel without a radius does not turn.
class UIRotateView final : public Component, public DragHandler {
public:
    /// Is given an item's number, from 1, and its object.
    using ItemFiller = Callback<void(int, Handle<SceneObject>)>;
    using DragListener = Callback<void(Vec2 position, Vec2 delta)>;

    static constexpr int kMaxItems = 10000;

    static void Describe(Description<UIRotateView>& d);

    /// Lays out `count` items, copying the template for those that are missing. Surplus children are
    /// switched off, and reported too. When just that many are showing, they keep their places.
    void Init(ItemFiller callback, int count = 1);
    /// Turns the wheel so that the item, from 1, stands where the first one began.
    void SetMiddleByIndex(int index);
    void SetDragCallback(DragListener onDrag) { _myOnDrag = std::move(onDrag); }
    void SetDragOrientation(bool horizontal) { isHorizontal = horizontal; }

    void OnBeginDrag(Ref<PointerEvent>) override { _isDragging = true; }
    void OnDrag(Ref<PointerEvent> data) override;
    void OnEndDrag(Ref<PointerEvent>) override { _isDragging = false; }

    Handle<Transform> rotateRoot;
    /// The first child of `rotateRoot`.
    Handle<RectTransform> itemTemplate;
    /// The visible area, for the border limit.
    Handle<RectTransform> content;
    float dampFactor = 0.15f;
    float decelerationRate = 2.135f;
    float intervalAngle = 8;
    /// The turn ends when the last item has come into `content`, not when it has reached the first one's place.
    bool isConstraintWithBorder = false;
    bool isHorizontal = true;

private:
    using Nodes = std::vector<Handle<Transform>>;

    struct RotateEulerConstraint {
        float minEuler = 0;
        float maxEuler = 0;
    };

    void LateUpdate() override;

    void Reuse(const Nodes& children, const ItemFiller& fill);
    void Rebuild(const Nodes& children, int count, const ItemFiller& fill);
    void MeasureRadius();
    void SetLimits(int count, Vec3 lastItemPosition);
    float BorderLimit(Vec3 lastItemPosition) const;
    /// The angle of an arc of that many screen pixels.
    float AngleOf(float pixels) const { return _perimeter > 0 ? pixels / _perimeter * 360 : 0; }
    /// Turns as far as the limits allow, and gives the last item's movement.
    Vec3 Turn(float angle);

    DragListener _myOnDrag;
    Nodes _childList;
    /// In screen pixels.
    float _radius = 0;
    float _perimeter = 0;
    float _curEuler = 0;
    Vec2 _templateInitPos{INT32_MIN, INT32_MIN};
    Vec3 _velocity;
    bool isFirstInit = true;
    bool _isDragging = false;
    RotateEulerConstraint _rotateEulerConstraint;
};
