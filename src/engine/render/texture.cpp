/*
 * Keeps pixels in memory with the bottom row first and flips them on the way from and to picture
 * files. A texture made in code or decoded passes through the constructor's checks, while a
 * described one takes over the pixels of its picture in `TakePicture`. `SetPixels` also records
 * which rows have changed. A sprite is a rectangle of a texture, from which its texture
 * coordinates and its size in units are worked out.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace {

// Decoding asks for this many channels whatever the file holds, to suit `PixelFormat::Rgba`.
constexpr int kChannels = 4;

void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        throw Error("a texture cannot be {} by {} pixels", width, height);
    }
}

/// Files store the top row first.
std::vector<uint8_t> UpsideDown(const uint8_t* pixels, size_t rowSize, int rows) {
    std::vector<uint8_t> flipped;
    flipped.reserve(rowSize * rows);
    // The test comes before the decrement, so three rows are visited as 2, 1, 0 and the unsigned
    // counter ends without another pass.
    for (size_t row = rows; row-- > 0;) {
        flipped.insert(flipped.end(), pixels + row * rowSize, pixels + (row + 1) * rowSize);
    }
    return flipped;
}

void CompleteSprite(Sprite& sprite) {
    if (!sprite.texture) throw Error("a sprite needs a texture");
    // A rectangle left at its default means the whole texture. The texture has to be checked
    // first, since its size is read here.
    if (sprite.rect == Rect{}) sprite.rect = {0, 0, sprite.texture->size().x, sprite.texture->size().y};
    // `bounds` divides by this.
    if (sprite.pixelsPerUnit <= 0) throw Error("pixelsPerUnit must be above 0");
}

}  // namespace

Texture::Texture(int width, int height, PixelFormat format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {
    // This comes before the size is worked out, so a negative side never turns into a huge
    // unsigned number.
    CheckSize(width, height);
    const size_t size = size_t(width) * height * pixelSize();
    // Without pixels the texture starts with all bytes 0, which is transparent black in `Rgba`.
    if (pixels_.empty()) pixels_.resize(size);
    if (pixels_.size() != size) throw Error("the pixels do not fill {} by {}", width, height);
}

void Texture::Describe(Description<Texture>& d) {
    d.Field("picture", &Texture::picture_)
        .Field("filter", &Texture::filter)
        .Field("wrap", &Texture::wrap)
        .Field("isReadable", &Texture::isReadable)
        .Check(&Texture::TakePicture);
}

void Texture::TakePicture() {
    // The reference is dropped once the data is taken. The pixels are copied, not moved, because
    // others may hold the same picture.
    const Ref<Texture> picture = std::exchange(picture_, nullptr);
    if (!picture) throw Error("a texture needs a picture");
    width_ = picture->width_;
    height_ = picture->height_;
    format_ = picture->format_;
    pixels_ = picture->pixels_;
}

Ref<Texture> Texture::Decode(ByteView file) {
    // The decoder knows further formats, in which it takes almost anything for a picture.
    if (!AsText(file).starts_with("\x89PNG") && !AsText(file).starts_with("\xFF\xD8")) {
        throw Error("the picture is neither PNG nor JPEG");
    }
    const int length = ToInt(static_cast<double>(file.size()));
    int width = 0, height = 0, channels = 0;
    // This reads only the header, so a picture that is too large is refused before memory is spent
    // on its pixels. If the header cannot be read, the full decoding below reports the damage.
    if (stbi_info_from_memory(file.data(), length, &width, &height, &channels)) CheckSize(width, height);
    // The pointer frees the decoder's memory even if a later step throws. `channels` receives the
    // file's own count, so the row size below uses `kChannels` instead.
    const std::unique_ptr<uint8_t, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), length, &width, &height, &channels, kChannels), stbi_image_free);
    if (!pixels) throw Error("the picture is damaged");
    return MakeRef<Texture>(width, height, PixelFormat::Rgba,
                            UpsideDown(pixels.get(), size_t(width) * kChannels, height));
}

const Ref<Texture>& Texture::White() {
    // The local type gives the white texture a service entry that no other code can name.
    struct Shared {
        Ref<Texture> white = MakeRef<Texture>(1, 1, PixelFormat::Rgba, std::vector<uint8_t>(kChannels, 255));
    };
    return Service<Shared>().white;
}

std::string Texture::EncodePng() const {
    std::string file;
    // The encoder takes a plain function, so the lambda captures nothing and gets the string
    // through `to`. It appends because the data may come in several pieces.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size);
    };
    const std::vector<uint8_t> rows = UpsideDown(pixels_.data(), size_t(width_) * pixelSize(), height_);
    // The last 0 tells the encoder that rows follow each other without gaps.
    if (!stbi_write_png_to_func(append, &file, width_, height_, pixelSize(), rows.data(), 0)) {
        throw Error("the picture could not be encoded");
    }
    return file;
}

Color Texture::GetPixel(int x, int y) const {
    const auto inside = [&](int at, int side) {
        // `%` keeps the sign in C++, so the side is added before a second remainder: on a side of
        // 4, -1 gives -1, then 3. When clamped, -1 becomes 0 and 4 becomes 3.
        return size_t(wrap == TextureWrap::Repeat ? (at % side + side) % side : Clamp(at, 0, side - 1));
    };
    const uint8_t* pixel = &pixels_[(inside(y, height_) * width_ + inside(x, width_)) * pixelSize()];
    const auto channel = [&](int index) { return static_cast<float>(pixel[index]) / 255; };
    // A texture with only alpha reads as white with that opacity.
    return format_ == PixelFormat::Alpha ? kWhite.WithAlpha(channel(0))
                                         : Color{channel(0), channel(1), channel(2), channel(3)};
}

void Texture::SetPixels(int x, int y, int width, int height, ByteView rows) {
    CheckRange(x, width, width_);
    CheckRange(y, height, height_);
    const size_t rowSize = size_t(width) * pixelSize();
    // The copying below relies on this, as it reads `height` full rows without further checks.
    if (rows.size() != rowSize * height) throw Error("the pixels do not fill {} by {}", width, height);
    for (size_t row = 0; row < size_t(height); ++row) {
        // Rows are copied one by one because the texture may be wider than the block. In a texture
        // 8 wide, a block at (2, 1) starts at pixel 10 and its second row at 18.
        std::copy_n(rows.data() + row * rowSize, rowSize, pixels_.data() + ((y + row) * width_ + x) * pixelSize());
    }
    // One range covers all changes, with its end excluded: rows 2 to 4 and then row 8 give 2 to 9,
    // including the untouched rows between.
    dirtyBegin_ = std::min(dirtyBegin_, y);
    dirtyEnd_ = std::max(dirtyEnd_, y + height);
}

void Sprite::Describe(Description<Sprite>& d) {
    d.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("border", &Sprite::border)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Check(CompleteSprite);
}

Ref<Sprite> Sprite::Of(Ref<Texture> texture) {
    Ref<Sprite> sprite = MakeRef<Sprite>();
    // The name must be read before the next line moves the texture away.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    CompleteSprite(*sprite);
    return sprite;
}

// The lower left is in x and y, the upper right in z and w. A rectangle from 16 to 48 in a texture
// 64 wide gives 0.25 and 0.75.
Vec4 Sprite::outerUv() const { return {rect.min() / texture->size(), rect.max() / texture->size()}; }

Vec4 Sprite::innerUv() const {
    // The border holds left, bottom, right and top in pixels. With 4 on each side, 16 to 48 of 64
    // shrinks to 20 to 44, or 0.3125 to 0.6875.
    return {(rect.min() + Vec2(border.x, border.y)) / texture->size(),
            (rect.max() - Vec2(border.z, border.w)) / texture->size()};
}

Bounds Sprite::bounds() const {
    const Vec2 size = rect.size() / pixelsPerUnit;
    // The pivot lies at the origin: a sprite of 2 by 4 units with the pivot (0.5, 0) has its
    // centre at (0, 2).
    return {Vec3((Vec2(0.5f) - pivot) * size, 0), Vec3(size, 0)};
}
