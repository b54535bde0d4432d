#pragma once

#include "engine/base/list.h"
#include "engine/widgets/image.h"

/// Beside the overlay's image: cuts a hole into it, through its material, that starts as large as the
/// screen and shrinks onto a target. Sizes are in the units of the canvas "ui", from its middle.
class GuidanceController : public Component {
public:
    /// The world corners that were last asked for: bottom left, top left, top right, bottom right.
    ListRef<Vec3> corners = MakeList(std::vector<Vec3>(4));
    Ref<Material> material;

protected:
    using Corners = std::array<Vec2, 4>;

    static Handle<Image> MakeTarget(Vec2 pos, Vec3 scale, Handle<Transform> parent);
    /// Tells the overlay's hit filter, if it has one.
    void LetClicksThrough(Handle<Image> target);
    /// The corners of a rectangle as points of the canvas.
    Corners CornersOf(const RectTransform& rect, Handle<Camera> camera);
    /// Takes the overlay's material and centres the hole. Gives the distance from there to each corner of the screen.
    std::array<float, 4> CentreOn(const Corners& target, Handle<Camera> camera);
};

/// The circle through the target's corners: "_Center" and "_Slider".
class CircleGuidanceController final : public GuidanceController {
public:
    /// The one that was created last.
    static Handle<CircleGuidanceController>& instance();

    void inite(Handle<Image> target);
    /// Guides to a new plain image, which stays.
    void inite(Vec2 pos, Vec3 scale, Handle<Transform> parent) { inite(MakeTarget(pos, scale, parent)); }

private:
    static constexpr Seconds _shrinkTime = 0.2f;

    void Awake() override { instance() = this; }
    void Update() override;

    float radius = 0;
    float currentRadius = 0;
    float shrinkVelocity = 0;
};

/// The target's rectangle: "_Center", "_SliderX" and "_SliderY", shaped by "_Mask" within "_uvRect".
class RectGuidanceController final : public GuidanceController {
public:
    /// The one that was created last.
    static Handle<RectGuidanceController>& instance();

    /// A target named "itemImg" gets a hole of its sprite's size in pixels, whatever its own.
    void inite(Handle<Image> target);
    /// Guides to a new image, which stays but is switched off. The hole keeps the shape that it had.
    void inite(Vec2 pos, Vec3 scale, Handle<Transform> parent);

private:
    static constexpr Seconds shrinkTime = 0.1f;

    void Awake() override { instance() = this; }
    void Update() override;
    /// Without `size` the hole becomes as large as the target.
    void Open(const Image& target, std::optional<Vec2> size);

    /// Half sizes.
    float targetOffsetX = 0, targetOffsetY = 0;
    float curentOffsetX = 0, curentOffsetY = 0;
    float shrinkVelocityX = 0, shrinkVelocityY = 0;
};
