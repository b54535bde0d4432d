#include "ui/rich_text/emoji_text.h"

#include <algorithm>
#include <glm/common.hpp>
#include <span>

#include "core/event_center.h"
#include "engine/widgets/screen_points.h"

namespace {

/// The first of `origins` that comes from that character or a later one.
size_t GlyphFrom(std::span<const GlyphOrigin> origins, int character) {
    return std::ranges::lower_bound(origins, character, {}, &GlyphOrigin::character) - origins.begin();
}

float Left(const Quad& glyph) { return glyph[0].position.x; }
float Right(const Quad& glyph) { return glyph[1].position.x; }

/// A square as high as the tag's opening bracket, with its corners from the bottom left, anticlockwise.
Quad PictureOver(const Quad& bracket, const EmojiData& emoji) {
    Quad picture{bracket[3], bracket[2], bracket[1], bracket[0]};
    picture[1].position.x = picture[2].position.x = Left(bracket) + bracket[1].position.y - bracket[2].position.y;
    // The margin keeps the neighbours in the atlas from bleeding in.
    const float margin = emoji.size / 64;
    const Vec2 low = Vec2(emoji.x, emoji.y) + margin;
    const Vec2 high = Vec2(emoji.x, emoji.y) + emoji.size - margin;
    picture[0].uv1 = low;
    picture[1].uv1 = {high.x, low.y};
    picture[2].uv1 = high;
    picture[3].uv1 = {low.x, high.y};
    return picture;
}

/// Copies a generated text, with a picture in place of each tag's glyphs and the rest of its line drawn closer.
class PictureSetter {
public:
    explicit PictureSetter(const GeneratedText& plain) : glyphs_(plain.glyphs), origins_(plain.origins) {}

    GeneratedText Run(std::span<const Markup::EmojiInfo> emojis) && {
        for (const Markup::EmojiInfo& emoji : emojis) {
            const size_t bracket = emoji.index - emoji.lineFeedsBefore;
            if (bracket >= glyphs_.size() || origins_[bracket].character != emoji.index) break;
            CopyUpTo(bracket);
            SetPicture(emoji);
        }
        CopyUpTo(glyphs_.size());
        return std::move(result_);
    }

private:
    void CopyUpTo(size_t end) {
        for (; next_ < end; ++next_) Emit(glyphs_[next_]);
    }

    /// Adds what stands for the next glyph.
    void Emit(Quad quad) {
        const GlyphOrigin origin = origins_[next_];
        if (std::exchange(line_, origin.line) != origin.line) shift_ = std::exchange(nextShift_, 0);
        for (WidgetVertex& vertex : quad) vertex.position.x -= shift_;
        result_.glyphs.push_back(quad);
        result_.origins.push_back(origin);
    }

    void SetPicture(const Markup::EmojiInfo& emoji) {
        const Quad picture = PictureOver(glyphs_[next_], emoji.data);
        Emit(picture);

        const size_t end = GlyphFrom(origins_, emoji.index + emoji.len());
        size_t wrapped = end;
        while (origins_[wrapped - 1].line != line_) --wrapped;
        if (wrapped - 1 > next_) shift_ += Right(glyphs_[wrapped - 1]) - Right(picture);
        if (wrapped < end && end < glyphs_.size() && origins_[end].line == origins_[wrapped].line) {
            nextShift_ = Left(glyphs_[end]) - Left(glyphs_[wrapped]);
        }
        next_ = end;
    }

    std::span<const Quad> glyphs_;
    std::span<const GlyphOrigin> origins_;
    GeneratedText result_;
    size_t next_ = 0;
    int line_ = 0;
    /// How far this line's further glyphs move left, and how far those of the next will.
    float shift_ = 0;
    float nextShift_ = 0;
};

/// For each line, the bounds of what was drawn for the characters from `begin` up to `end`.
std::vector<Rect> BoxesOf(const Quads& quads, std::span<const GlyphOrigin> origins, int begin, int end) {
    std::vector<Rect> boxes;
    for (size_t i = GlyphFrom(origins, begin); i < origins.size() && origins[i].character < end; ++i) {
        if (boxes.empty() || origins[i].line != origins[i - 1].line) {
            boxes.push_back(RectBetween(quads[i][0].position, quads[i][0].position));
        }
        Rect& box = boxes.back();
        for (const WidgetVertex& vertex : quads[i]) {
            box = RectBetween(glm::min(box.min(), vertex.position), glm::max(box.max(), vertex.position));
        }
    }
    return boxes;
}

}  // namespace

void EmojiText::BuildMesh(Quads& quads) {
    markup_ = {};
    if (!fontInUse() || !LoadEmojiIndex()) return;
    markup_ = Markup::Parse(text());

    GeneratedText shown = GenerateText(markup_.m_OutputText, GenerationSettings());
    if (richText && RoundingOffset() == Vec2(0)) shown = PictureSetter(shown).Run(markup_.m_EmojiInfos);
    AddGlyphs(quads, shown.glyphs);

    for (Markup::HrefInfo& link : markup_.m_HrefInfos) {
        link.boxes = BoxesOf(quads, shown.origins, link.startIndex, link.endIndex);
    }
    for (Markup::EmojiInfo& emoji : markup_.m_EmojiInfos) {
        for (const Rect& box : BoxesOf(quads, shown.origins, emoji.index, emoji.index + 1)) emoji.box = box;
    }
}

void EmojiText::OnPointerClick(Ref<PointerEvent> event) {
    const std::optional<Vec2> point = ScreenToLocalPoint(rectTransform(), event->position, event->pressCamera);
    if (!point) return;
    const auto isHit = [&](const Rect& box) { return box.Contains(*point); };
    // The names are copied, since a handler may change the text.
    for (const Markup::HrefInfo& link : markup_.m_HrefInfos) {
        if (std::ranges::any_of(link.boxes, isHit)) return Service<EventCenter>().OnHrefClick(std::string(link.name));
    }
    for (const Markup::EmojiInfo& emoji : markup_.m_EmojiInfos) {
        if (isHit(emoji.box)) return Service<EventCenter>().OnEmojiClick(std::string(emoji.name));
    }
}
