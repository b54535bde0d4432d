/*
 * Turns a text and its style into quads for a canvas. `GenerationSettings` gathers style,
 * rectangle, colour and canvas scale, and both drawing and measuring start from it, so they agree
 * on font and scale. For drawing, `BuildMesh` gets glyphs in screen pixels from `GenerateText`,
 * and `AddGlyphs` divides them back into canvas units and shifts them onto the pixel grid.
 */
#include "engine/widgets/text.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/glyph_atlas.h"
#include "engine/widgets/screen_points.h"

void Text::Describe(Description<Text>& d) {
    // The style is no public base, so the description cannot reach its fields by itself.
    const auto own = []<class T>(T TextStyle::*field) -> T Text::* { return field; };
    d.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("font", own(&TextStyle::font))
        .Field("fontSize", own(&TextStyle::fontSize))
        .Field("alignment", own(&TextStyle::alignment))
        .Field("lineSpacing", own(&TextStyle::lineSpacing))
        .Field("richText", own(&TextStyle::richText))
        .Field("wrap", own(&TextStyle::wrap))
        .Field("truncate", own(&TextStyle::truncate))
        .Field("bestFit", own(&TextStyle::bestFit))
        .Field("minSize", own(&TextStyle::minSize))
        .Field("maxSize", own(&TextStyle::maxSize));
}

void Text::SetText(std::string text) {
    // Setting an equal text neither marks a change nor calls `OnTextChanged`.
    if (text == text_) return;
    Change(text_, std::move(text));
    OnTextChanged();
}

float Text::pixelsPerUnit() const {
    const Handle<Canvas> root = Canvas::RootOf(*transform());
    return root ? root->scaleFactor() : 1;
}

TextSettings Text::GenerationSettings() const {
    TextSettings settings{style(), rect(), color(), pixelsPerUnit()};
    // The style's font may be none, and the generator gives nothing without one, so the default is
    // filled in here.
    settings.font = fontInUse();
    return settings;
}

// Takes the aligned point of the rectangle to the screen, rounds it and brings it back. At two
// pixels to a unit, a point at x = 100.3 goes to 100, which is a shift of -0.15 units.
Vec2 Text::RoundingOffset() const {
    const Handle<Canvas> root = Canvas::RootOf(*transform());
    if (!root || !root->pixelPerfect() || !rectTransform()) return {};
    const Vec2 anchor = rect().min() + rect().size() * PivotOf(alignment);
    const Vec2 onScreen = WorldToScreenPoint(transform()->TransformPoint({anchor, 0}), root->camera());
    const Vec2 pixel(std::round(onScreen.x), std::round(onScreen.y));
    if (Distance(pixel, onScreen) < 0.01f) return {};
    // If the pixel cannot be brought back, `anchor` stands in for it and the shift is zero.
    return ScreenToLocalPoint(rectTransform(), pixel, root->camera()).value_or(anchor) - anchor;
}

float Text::preferredWidth() const { return UnboundedSize(false).x; }

// Depends on the rectangle's present width when wrapping, so the width has to be settled first.
float Text::preferredHeight() const { return UnboundedSize(wrap).y; }

Vec2 Text::UnboundedSize(bool wrapped) const {
    TextSettings settings = GenerationSettings();
    settings.wrap = wrapped;
    // Either of these would let the rectangle's height influence the result.
    settings.truncate = settings.bestFit = false;
    return MeasureText(text_, settings).size;
}

Ref<Texture> Text::ownTexture() const { return Service<GlyphAtlas>().texture(); }

void Text::BuildMesh(Quads& quads) { AddGlyphs(quads, GenerateText(text_, GenerationSettings()).glyphs); }

void Text::AddGlyphs(Quads& quads, const Quads& glyphs) const {
    const float scale = pixelsPerUnit();
    const Vec2 offset = RoundingOffset();
    for (const Quad& glyph : glyphs) {
        for (WidgetVertex& vertex : quads.emplace_back(glyph)) vertex.position = vertex.position / scale + offset;
    }
}
