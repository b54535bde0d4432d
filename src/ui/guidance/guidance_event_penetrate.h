#pragma once

#include "engine/widgets/image.h"

/// On the guidance overlay: lets the pointer through only inside the target, and reports a whole click
/// there through the view manager's `GuideClickAction`. Without a target the overlay takes every press.
class GuidanceEventPenetrate final : public Component, public RaycastFilter {
public:
    /// A press from before this call does not count toward a click.
    void SetTarget(Handle<Image> image);
    bool IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) override;

private:
    void Update() override;
    bool IsOnTarget(Vec2 screenPoint, Handle<Camera> camera) const;

    Handle<Image> target;
    /// Where the last press was.
    std::optional<Vec2> mousePos;
};
