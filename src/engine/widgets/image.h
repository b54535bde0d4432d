#pragma once

#include "engine/input/pointer.h"
#include "engine/widgets/graphic.h"

/// `Sliced` keeps the sprite's border unstretched; `Filled` shows the share that `fillAmount` gives.
enum class ImageType { Simple, Sliced, Filled };
constexpr auto EnumNames(ImageType) { return NumberedNames("Simple", "Sliced", "Filled"); }

/// Where a fill begins. The last two sweep round from the top.
enum class FillFrom { Left, Right, Bottom, Top, Clockwise, Anticlockwise };
constexpr auto EnumNames(FillFrom) {
    return NumberedNames("Left", "Right", "Bottom", "Top", "Clockwise", "Anticlockwise");
}

/// Shows a sprite, or without one its plain colour.
class Image : public Graphic, public RaycastFilter {
public:
    static void Describe(Description<Image>& d);

    const Ref<Sprite>& sprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) { Change(sprite_, std::move(sprite)); }
    ImageType type() const { return type_; }
    void SetType(ImageType type) { Change(type_, type); }
    FillFrom fillFrom() const { return fillFrom_; }
    void SetFillFrom(FillFrom from) { Change(fillFrom_, from); }
    /// Kept from 0 to 1; what is not a number counts as 0.
    float fillAmount() const { return Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { Change(fillAmount_, amount > 0 ? Clamp01(amount) : 0); }
    /// Gives the rectangle the sprite's size in pixels.
    void SetNativeSize();

    Ref<Texture> ownTexture() const override { return sprite_ ? sprite_->texture : nullptr; }
    bool IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) override;

    /// The pointer passes through the sprite's pixels with less alpha than this.
    float alphaHitThreshold = 0;

protected:
    void BuildMesh(Quads& quads) override;

private:
    /// The lines that cut the image into nine parts, in the rectangle and in the texture.
    struct Slices {
        std::array<Vec2, 4> positions;
        std::array<Vec2, 4> uvs;
    };

    Slices Slice() const;
    void AddFill(Quads& quads, const Rect& uv) const;
    void AddSweep(Quads& quads, const Rect& uv) const;

    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillFrom fillFrom_ = FillFrom::Left;
    float fillAmount_ = 1;
};
