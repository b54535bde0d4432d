#pragma once

#include "engine/base/event.h"
#include "engine/input/pointer.h"
#include "engine/scene/scene_object.h"

/// Moves its content behind a viewport by drags and the wheel. It runs on real time, so also in a pause.
/// A `ClipRect` on the viewport hides what lies outside.
class ScrollView : public Component, public DragHandler, public WheelHandler {
public:
    static void Describe(Description<ScrollView>& d);

    /// From (0, 0), where the content's bottom left shows, to (1, 1). An axis with nothing to scroll gives 0.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// Sets the content's anchored position, on the axes that scroll, and stops its coasting.
    void SetContentPosition(Vec2 position);

    void OnBeginDrag(Ref<PointerEvent> event) override;
    void OnDrag(Ref<PointerEvent> event) override;
    void OnEndDrag(Ref<PointerEvent> event) override;
    void OnWheel(Vec2 notches) override;

    Handle<RectTransform> content;
    /// None for the view's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    /// The content can be pulled past its ends, and springs back.
    bool elastic = true;
    bool inertia = true;
    /// Raised late in each frame in which the content has moved, with the normalised position.
    Event<Vec2> onValueChanged;

protected:
    void OnDisable() override;

private:
    /// The anchored positions at which the content covers the viewport.
    struct Range {
        Vec2 Nearest(Vec2 position) const;

        Vec2 low;
        Vec2 high;
    };

    struct Drag {
        int pointerId;
        Vec2 pointerStart;
        Vec2 contentStart;
    };

    void LateUpdate() override;
    void Coast(Seconds step);
    void Place(Vec2 position);
    Range AllowedRange() const;
    Handle<RectTransform> View() const { return viewport ? viewport : sceneObject()->rectTransform(); }
    /// The rectangle that the content's position counts in; none when the view is not complete.
    Handle<RectTransform> Space() const { return content && View() ? content->parent().As<RectTransform>() : nullptr; }

    std::optional<Drag> drag_;
    std::optional<Vec2> lastPosition_;
    Vec2 velocity_;
};
