/*
 * Turns a string into coloured, placed glyph quads, or just into their measures. `ReadLetters`
 * strips the tags and gives each letter its colour, source index and advance; `LayOut` then cuts
 * the letters into lines, trying several sizes for a best fit. `MeasureText` stops there, while
 * `GenerateText` goes on to `PlaceGlyphs`, which fetches pictures from the shared glyph atlas and
 * works in pixels. Reading and layout do not touch the atlas, so they run once even when placing
 * has to be repeated.
 */
#include "engine/widgets/text_generator.h"

#include <span>

#include "engine/base/text.h"
#include "engine/widgets/glyph_atlas.h"

namespace {

/// So that a text fits the rectangle that was made from its own measures.
constexpr float kSlack = 0.01f;
constexpr int kSpacesInTab = 4;
// After this many tries the last result is returned, even if the atlas was replaced during it too.
constexpr int kMaxAttempts = 4;

struct Letter {
    char32_t character;
    /// The characters of the source before it.
    int index;
    // As a fraction of the font size, so one reading of the text serves each size that `BestSize`
    // tries.
    float advance;
    Color color;
};

// `sourceLength` counts tags as well, so it can exceed the length of `list`.
struct Letters {
    std::vector<Letter> list;
    int sourceLength = 0;
};

// A range of `Letters::list`. It includes the spaces and the newline that end the line, so the
// next line begins at `end`.
struct Line {
    size_t begin;
    size_t end;
    /// Without the spaces at its end, as a fraction of the font size.
    float width;
};

struct Layout : TextMeasures {
    std::vector<Line> lines;
};

bool IsSpace(char32_t c) { return c <= U' ' || c == U'\u3000'; }

// The first range stops at 0xAC00, where the Hangul syllables begin, so those break only at
// spaces, as Latin words do.
bool IsIdeograph(char32_t c) { return (c >= 0x2E80 && c < 0xAC00) || (c >= 0xF900 && c < 0xFFF0) || c >= 0x1F000; }

bool MayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view kNeverFirst = U"，。、！？：；）】》」』”’…％,.!?:;)]%";
    constexpr std::u32string_view kNeverLast = U"（【《「『“‘([";
    // Tested first, so after a space even a closing mark may start a line.
    if (IsSpace(before)) return true;
    if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) return false;
    return IsIdeograph(before) || IsIdeograph(after);
}

/// Obeys the colour tag that `text` begins with and gives its length, or 0 when there is none.
size_t ReadTag(std::string_view text, std::vector<Color>& colors) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    constexpr size_t kLongestTag = 32;
    // The first colour is the text's own and is never popped. A closing tag with nothing open is
    // therefore drawn as plain text.
    if (text.starts_with(kClose) && colors.size() > 1) {
        colors.pop_back();
        return kClose.size();
    }
    // The '>' must come within the first 32 bytes, so a stray opening does not search the whole
    // text.
    const size_t end = text.starts_with(kOpen) ? text.substr(0, kLongestTag).find('>') : text.npos;
    if (end == text.npos) return 0;

    std::string_view value = text.substr(kOpen.size(), end - kOpen.size());
    if (value.size() > 1 && (value[0] == '"' || value[0] == '\'') && value[0] == value.back()) {
        value = value.substr(1, value.size() - 2);
    }
    const std::optional<Color> color = Color::Parse(value);
    if (!color) return 0;
    // The text's own alpha applies to tagged parts too, so they fade along with the rest. It is
    // taken from the front, not the back, so that nested tags do not multiply each other's alpha.
    colors.push_back(color->WithAlpha(color->a * colors.front().a));
    return end + 1;
}

float AdvanceOf(Font& font, char32_t character) {
    if (character == U'\t') return kSpacesInTab * font.Advance(U' ');
    return character < U' ' ? 0 : font.Advance(character);
}

Letters ReadLetters(std::string_view text, const TextSettings& settings) {
    Letters letters;
    letters.list.reserve(text.size());
    std::vector<Color> colors{settings.color};
    while (!text.empty()) {
        // In "a<color=red>b" the tag is 11 long, so 'a' has index 0, 'b' has index 12 and the
        // source length is 13.
        if (const size_t tag = settings.richText ? ReadTag(text, colors) : 0) {
            text.remove_prefix(tag);
            letters.sourceLength += static_cast<int>(tag);
            continue;
        }
        const char32_t character = TakeCharacter(text);
        letters.list.push_back(
            {character, letters.sourceLength++, AdvanceOf(*settings.font, character), colors.back()});
    }
    return letters;
}

/// The line that starts at `begin`. It has at least one letter; a word that is too long is cut.
Line TakeLine(std::span<const Letter> letters, size_t begin, float maxWidth) {
    // With advances of 0.5 and a `maxWidth` of 2, "ab cd" reaches 2.5 at 'd'. The last break was
    // noted before 'c', so the line is "ab " with a width of 1, and the next one starts at 'c'.
    Line line{begin, begin, 0};
    Line atLastBreak = line;
    for (float pen = 0; line.end < letters.size(); ++line.end) {
        const Letter& letter = letters[line.end];
        // The newline belongs to the line it ends, so a text that ends in one gets no empty line
        // after it.
        if (letter.character == U'\n') return {begin, line.end + 1, line.width};
        pen += letter.advance;
        // Spaces move the pen but neither widen the line nor overflow it.
        if (IsSpace(letter.character)) continue;
        // The first letter is taken however wide it is. Without this a narrow rectangle would give
        // empty lines, and the loop in `LayOutAt` would not end.
        if (line.end > begin) {
            // Noted before the width is tested, because the letter that overflows may itself be
            // the one to start the next line.
            if (MayBreakBetween(letters[line.end - 1].character, letter.character)) atLastBreak = line;
            if (pen > maxWidth) return atLastBreak.end > begin ? atLastBreak : line;
        }
        line.width = pen;
    }
    return line;
}

Layout LayOutAt(int fontSize, bool truncate, const Letters& letters, const TextSettings& settings) {
    Layout layout{{.visibleCharacters = letters.sourceLength, .fontSize = fontSize}};
    const auto size = static_cast<float>(fontSize);
    const float maxWidth = settings.wrap ? (settings.rect.width + kSlack) / size : kInfinity;
    for (size_t next = 0; next < letters.list.size(); ++layout.lineCount) {
        const float linesAbove = static_cast<float>(layout.lineCount) * settings.lineSpacing;
        // The height down to the bottom of this line; spacing counts only between lines. With a
        // line height of 1.2, size 20 and spacing 1.5, two lines take 1.2 * 20 * 2.5 = 60.
        const float height = settings.font->lineHeight() * size * (1 + linesAbove);
        if (truncate && height > settings.rect.height + kSlack) {
            // Leaves before `lineCount` is raised, so that counts shown lines only. Even the first
            // line can be left out.
            layout.visibleCharacters = letters.list[next].index;
            break;
        }
        const Line& line = layout.lines.emplace_back(TakeLine(letters.list, next, maxWidth));
        layout.size = {std::max(layout.size.x, line.width * size), height};
        next = line.end;
    }
    return layout;
}

// Halves the range between a size taken to fit and one taken not to. For 10 to 40 it starts with
// 10 and 41 and tries 25 first. The smallest size is never tried, so it is also the answer when
// nothing fits.
int BestSize(const Letters& letters, const TextSettings& settings) {
    int fitting = Clamp(settings.minSize, 1, TextStyle::kMaxFontSize);
    int tooLarge = Clamp(settings.maxSize, fitting, TextStyle::kMaxFontSize) + 1;
    while (fitting + 1 < tooLarge) {
        const int size = (fitting + tooLarge) / 2;
        // Truncation is forced on, whatever the settings say, so that too great a height shows up
        // as missing characters. Width needs its own test, as an unwrapped line or a single wide
        // letter can stick out.
        const Layout layout = LayOutAt(size, true, letters, settings);
        const bool fits =
            layout.visibleCharacters == letters.sourceLength && layout.size.x <= settings.rect.width + kSlack;
        (fits ? fitting : tooLarge) = size;
    }
    return fitting;
}

Layout LayOut(const Letters& letters, const TextSettings& settings) {
    const int size = settings.bestFit ? BestSize(letters, settings) : settings.fontSize;
    // The lower bound also keeps `LayOutAt` from dividing by zero.
    return LayOutAt(Clamp(size, 1, TextStyle::kMaxFontSize), settings.truncate, letters, settings);
}

/// `pen` and `size` are in pixels.
void AddGlyphs(GeneratedText& text, std::span<const Letter> letters, int line, Font& font, Vec2 pen, float size) {
    GlyphAtlas& atlas = Service<GlyphAtlas>();
    const int drawnSize = Clamp(RoundToInt(size), 1, GlyphAtlas::kMaxPixelSize);
    // Pictures are stretched only when they must be, since that blurs them.
    const float stretch = std::max(size / GlyphAtlas::kMaxPixelSize, 1.0f);
    for (const Letter& letter : letters) {
        // Only the drawn position is rounded, while `pen` keeps its fraction, so errors do not add
        // up: advances of 10.4 pixels put letters at 0, 10 and 21.
        const Vec2 origin(std::round(pen.x), std::round(pen.y));
        pen.x += letter.advance * size;
        if (IsSpace(letter.character)) continue;
        const GlyphAtlas::Glyph glyph = atlas.Find(font, letter.character, drawnSize);
        // Skipping happens before both lists grow, which keeps `glyphs` and `origins` in step.
        if (glyph.area.width == 0) continue;
        const Rect area = RectBetween(origin + glyph.area.min() * stretch, origin + glyph.area.max() * stretch);
        text.glyphs.push_back(MakeQuad(area, glyph.uv, letter.color));
        text.origins.push_back({letter.index, line});
    }
}

GeneratedText PlaceGlyphs(const Letters& letters, const Layout& layout, const TextSettings& settings) {
    GeneratedText text{layout};
    text.glyphs.reserve(letters.list.size());
    text.origins.reserve(letters.list.size());
    Font& font = *settings.font;
    const Rect& rect = settings.rect;
    const Vec2 pivot = PivotOf(settings.alignment);
    const auto size = static_cast<float>(layout.fontSize);
    // y grows upwards. In a rectangle 100 high from y = 0, a block of 60 aligned to the middle
    // spans 20 to 80; an ascent of 0.8 at size 20 puts the first baseline at 64.
    float baseLine = rect.y + (rect.height - layout.size.y) * pivot.y + layout.size.y - font.ascent() * size;
    for (int number = 0; const Line& line : layout.lines) {
        // Each line is aligned by its own width, but the block's height is aligned as a whole.
        const Vec2 pen(rect.x + (rect.width - line.width * size) * pivot.x, baseLine);
        AddGlyphs(text, std::span(letters.list).subspan(line.begin, line.end - line.begin), number++, font,
                  pen * settings.pixelsPerUnit, size * settings.pixelsPerUnit);
        baseLine -= font.lineHeight() * size * settings.lineSpacing;
    }
    return text;
}

}  // namespace

TextMeasures MeasureText(std::string_view text, const TextSettings& settings) {
    return settings.font ? LayOut(ReadLetters(text, settings), settings) : Layout();
}

GeneratedText GenerateText(std::string_view text, const TextSettings& settings) {
    if (!settings.font) return {};
    const Letters letters = ReadLetters(text, settings);
    const Layout layout = LayOut(letters, settings);

    // An atlas that fills up on the way is replaced, and the earlier glyphs are not in the new one.
    const GlyphAtlas& atlas = Service<GlyphAtlas>();
    for (int attempt = 1;; ++attempt) {
        const uint32_t generation = atlas.generation();
        GeneratedText generated = PlaceGlyphs(letters, layout, settings);
        // An unchanged generation means that all the glyphs were found in the same atlas, so their
        // texture coordinates belong together.
        if (atlas.generation() == generation || attempt == kMaxAttempts) return generated;
    }
}
