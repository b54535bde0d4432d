/*
 * Remembers drawn glyphs by font, character and size, and packs their pictures on shelves in one
 * texture. Find draws and stores only what it does not know. When the texture is full, MakeRoom
 * starts an empty one, forgets all glyphs and raises the generation, by which holders of old
 * coordinates can tell that they are stale.
 */
#include "engine/widgets/glyph_atlas.h"

#include "engine/widgets/quads.h"

GlyphAtlas::Glyph GlyphAtlas::Find(Font& font, char32_t character, int pixelSize) {
    // The size has the lowest 8 bits, enough for kMaxPixelSize; above 255 it would wrap and mix up
    // glyphs.
    const uint64_t key = uint64_t{font.id()} << 32 | uint64_t{character} << 8 | static_cast<uint8_t>(pixelSize);
    if (const auto known = glyphs_.find(key); known != glyphs_.end()) return known->second;
    const GlyphBitmap bitmap = font.Draw(character, pixelSize);
    const Glyph glyph = bitmap.coverage.empty() ? Glyph() : Store(bitmap);
    // Entered after Store, which may clear the map. Blank glyphs are remembered too.
    return glyphs_[key] = glyph;
}

GlyphAtlas::Glyph GlyphAtlas::Store(const GlyphBitmap& bitmap) {
    // A clear pixel all round keeps the edges smooth, and a further one keeps the neighbours out.
    const Vec2 size(bitmap.width + 2, bitmap.height + 2);
    MakeRoom(bitmap.width + 3, bitmap.height + 3);
    const Vec2 corner(x_, shelfY_);
    for (int row = 0; row < bitmap.height; ++row) {
        // Bitmap rows run downward and texture rows upward. With a height of 10, row 0 lands at
        // shelfY_ + 10 and row 9 at shelfY_ + 1.
        texture_->SetPixels(x_ + 1, shelfY_ + bitmap.height - row, bitmap.width, 1,
                            ByteView(bitmap.coverage).subspan(static_cast<size_t>(row) * bitmap.width, bitmap.width));
    }
    x_ += bitmap.width + 3;
    return {RectBetween(bitmap.offset - 1.0f, bitmap.offset - 1.0f + size),
            RectBetween(corner / texture_->size(), (corner + size) / texture_->size())};
}

void GlyphAtlas::MakeRoom(int width, int height) {
    if (x_ + width > texture_->width()) {
        x_ = 0;
        shelfY_ += std::exchange(shelfHeight_, 0);
    }
    if (shelfY_ + height > texture_->height()) {
        // The side goes from 1024 to 2048 to 4096; from then on a full texture is replaced by an
        // empty one of the same size.
        const int side = std::min(2 * texture_->width(), kLastSide);
        texture_ = MakeRef<Texture>(side, side, PixelFormat::Alpha);
        glyphs_.clear();
        ++generation_;
        x_ = shelfY_ = shelfHeight_ = 0;
    }
    shelfHeight_ = std::max(shelfHeight_, height);
}
