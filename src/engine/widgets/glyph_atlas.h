#pragma once

#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/widgets/font.h"

/// The one texture that holds the glyphs of every font and size, so that all text can be drawn together.
class GlyphAtlas {
public:
    static constexpr int kMaxPixelSize = 200;

    struct Glyph {
        /// In pixels from the pen; empty for a character that leaves no mark.
        Rect area;
        Rect uv;
    };

    /// Draws the glyph on first use. When there is no room, a new and empty texture takes over.
    Glyph Find(Font& font, char32_t character, int pixelSize);

    const Ref<Texture>& texture() const { return texture_; }
    /// Changes with the texture. Glyphs found earlier are good only with the earlier one.
    uint32_t generation() const { return generation_; }

private:
    static constexpr int kFirstSide = 1024;
    static constexpr int kLastSide = 4096;

    Glyph Store(const GlyphBitmap& bitmap);
    void MakeRoom(int width, int height);

    Ref<Texture> texture_ = MakeRef<Texture>(kFirstSide, kFirstSide, PixelFormat::Alpha);
    std::unordered_map<uint64_t, Glyph> glyphs_;
    uint32_t generation_ = 0;
    // Glyphs stand side by side on shelves, from the bottom up.
    int x_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};
