#pragma once

#include <string_view>

#include "engine/base/enum_names.h"
#include "engine/widgets/font.h"
#include "engine/widgets/quads.h"

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr auto EnumNames(Alignment) {
    return NumberedNames("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                         "LowerLeft", "LowerCenter", "LowerRight");
}

/// The point of a rectangle that is aligned to, as fractions from its bottom left.
constexpr Vec2 PivotOf(Alignment alignment) {
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    return Vec2(column, 2 - row) / 2.0f;
}

struct TextStyle {
    /// Larger sizes count as this one.
    static constexpr int kMaxFontSize = 500;

    Ref<Font> font;
    int fontSize = 28;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    /// `<color=#RRGGBB>` and `</color>` are obeyed, not drawn. A colour's name will do, and it may be quoted.
    bool richText = true;
    /// Lines break at the rectangle's width: between words, and between Chinese characters.
    bool wrap = true;
    /// Lines that do not fit the rectangle's height are left out.
    bool truncate = false;
    /// The font size is the largest from `minSize` to `maxSize` at which everything fits, or else `minSize`.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct TextSettings : TextStyle {
    Rect rect;
    Color color;
    float pixelsPerUnit = 1;
};

struct TextMeasures {
    /// The characters (as `DecodeUtf8` counts them, tags and spaces too) before the first line that was left out.
    int visibleCharacters = 0;
    int lineCount = 0;
    int fontSize = 0;
    /// Of the lines that are shown, in the rectangle's units.
    Vec2 size;
};

/// Both count from 0; characters as `visibleCharacters` counts them.
struct GlyphOrigin {
    int character = 0;
    int line = 0;
};

struct GeneratedText : TextMeasures {
    /// One for each character that leaves a mark, so none for spaces and tags. Positions are the
    /// rectangle's, times `pixelsPerUnit`; `uv0` points into the `GlyphAtlas`.
    Quads glyphs;
    /// One for each glyph.
    std::vector<GlyphOrigin> origins;
};

/// Without a font, both give nothing.
TextMeasures MeasureText(std::string_view text, const TextSettings& settings);
GeneratedText GenerateText(std::string_view text, const TextSettings& settings);
