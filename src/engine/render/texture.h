#pragma once

#include <memory>

#include "engine/base/bytes.h"
#include "engine/base/description.h"

/// `Alpha` has one byte a pixel, and is sampled as white with that alpha.
enum class PixelFormat { Rgba, Alpha };
enum class TextureFilter { Point, Bilinear };
constexpr auto EnumNames(TextureFilter) { return NumberedNames("Point", "Bilinear"); }
enum class TextureWrap { Clamp, Repeat };
constexpr auto EnumNames(TextureWrap) { return NumberedNames("Clamp", "Repeat"); }

/// A picture. Its rows run from the bottom up: pixel (0, 0) and coordinate (0, 0) are at the bottom left.
class Texture final : public Asset {
public:
    static constexpr int kMaxSide = 8192;

    /// Without `pixels` it is all zero. Throws for a side outside 1 to `kMaxSide`, or pixels of another number.
    Texture(int width, int height, PixelFormat format = PixelFormat::Rgba, std::vector<uint8_t> pixels = {});
    Texture(const Texture&) = delete;

    /// From a PNG or JPEG file. Throws for a damaged one.
    static Ref<Texture> Decode(ByteView file);
    static const Ref<Texture>& White();
    std::string EncodePng() const;

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    PixelFormat format() const { return format_; }
    ByteView pixels() const { return pixels_; }

    /// A place outside the picture is clamped or wrapped, as `wrap` says.
    Color GetPixel(int x, int y) const;
    /// Replaces a rectangle by tightly packed rows, the lowest first. Only the rows that changed are uploaded.
    void SetPixels(int x, int y, int width, int height, ByteView rows);

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    /// Whether the game may read its pixels.
    bool isReadable = true;

private:
    friend class Gpu;

    int pixelSize() const { return format_ == PixelFormat::Rgba ? 4 : 1; }

    int width_;
    int height_;
    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    /// The rows that have changed since the last upload.
    int dirtyBegin_ = kMaxSide;
    int dirtyEnd_ = 0;
    std::shared_ptr<struct GpuTexture> gpu_;
};

/// A rectangle of a texture.
class Sprite final : public Asset {
public:
    static void Describe(Description<Sprite>& d);
    /// The whole texture, under its name.
    static Ref<Sprite> Of(Ref<Texture> texture);

    /// `rect` in texture coordinates: least x, least y, greatest x, greatest y.
    Vec4 outerUv() const;
    /// The same within the border.
    Vec4 innerUv() const;
    /// In world units, about the pivot.
    Bounds bounds() const;

    Ref<Texture> texture;
    /// In pixels from the bottom left.
    Rect rect;
    /// The margins that slicing does not stretch, in pixels: left, bottom, right, top.
    Vec4 border;
    /// A fraction of `rect`.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};
