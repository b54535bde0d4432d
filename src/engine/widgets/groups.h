#pragma once

#include "engine/input/pointer.h"
#include "engine/widgets/canvas.h"

/// Multiplies the alpha of its object's graphic and of all below it.
class FadeGroup final : public Component, public RaycastFilter {
public:
    static void Describe(Description<FadeGroup>& d);

    float alpha() const { return Clamp01(alpha_); }
    void SetAlpha(float alpha);
    bool IsRaycastLocationValid(Vec2, Handle<Camera>) override { return blocksRaycasts; }

    /// Without it the pointer passes through the whole group.
    bool blocksRaycasts = true;

private:
    void OnEnable() override { Canvas::RedrawAround(*transform()); }
    void OnDisable() override { Canvas::RedrawAround(*transform()); }

    float alpha_ = 1;
};

/// Outside its rectangle, as that stands upright on the screen, its descendants are neither seen nor
/// hit. A canvas with an order of its own is not clipped by what lies above it.
class ClipRect final : public Component, public RaycastFilter {
public:
    bool IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) override;

private:
    void OnEnable() override { Canvas::RedrawAround(*transform()); }
    void OnDisable() override { Canvas::RedrawAround(*transform()); }
};
