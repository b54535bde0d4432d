/*
 * Checks text layout at two levels: plain calls that lay out a string in a given box and return
 * quads or measures, and a text component on a canvas that must rebuild its quads when its string,
 * rectangle, screen or glyph atlas changes. Expected numbers follow from a character whose width
 * equals the font size.
 */
#include "engine/widgets/text.h"

#include "engine/base/text.h"
#include "engine/widgets/glyph_atlas.h"
#include "widget_test.h"

namespace {

class Texts : public WidgetTest {
protected:
    /// A Chinese character is as wide as the font size, 20.
    static TextSettings Box(float width, float height) {
        return {{.font = Font::Default(), .fontSize = 20}, {0, 0, width, height}};
    }

    /// The number of glyphs on each line.
    static std::vector<int> Lines(std::string_view text, float width) {
        std::vector<int> lines;
        // Starting from infinity makes the first glyph open a line; afterwards an x that does not
        // grow opens one. Lines without glyphs go unseen.
        float last = kInfinity;
        for (const Quad& glyph : GenerateText(text, Box(width, 500)).glyphs) {
            if (std::exchange(last, glyph[0].position.x) >= glyph[0].position.x) lines.push_back(0);
            ++lines.back();
        }
        return lines;
    }
};

TEST_F(Texts, LinesBreakBetweenWordsAndBetweenChineseCharacters) {
    EXPECT_THAT(Lines("天地玄黄宇宙洪", 60), ElementsAre(3, 3, 1));
    // The comma may not begin a line, so the third character moves down with it although three
    // characters would fit.
    EXPECT_THAT(Lines("天地玄，黄", 60), ElementsAre(2, 3));
    EXPECT_THAT(Lines("one three\r\nab c", 70), ElementsAre(3, 5, 3));
    // A word wider than the box is cut between its letters.
    EXPECT_THAT(Lines("mmmmm", 45), ElementsAre(2, 2, 1));
    EXPECT_THAT(Lines("天\xff地", -5), testing::Not(IsEmpty()));
    EXPECT_EQ(MeasureText("a\n\nb", Box(100, 100)).lineCount, 3);
}

TEST_F(Texts, ColourTagsNestAndAnythingElseIsDrawn) {
    TextSettings settings = Box(900, 100);
    settings.color = kWhite.WithAlpha(0.5f);
    const Quads glyphs = GenerateText("a<color='#f00'>b<color=blue>c</color>d</color> e", settings).glyphs;
    std::vector<Color> colors;
    for (const Quad& glyph : glyphs) colors.push_back(glyph[0].color);
    // A tag replaces the colour but keeps the alpha of 0.5 from the settings. The space before the
    // last letter makes no glyph.
    const Color red{1, 0, 0, 0.5f};
    EXPECT_THAT(colors, ElementsAre(settings.color, red, Color{0, 0, 1, 0.5f}, red, settings.color));
    EXPECT_GT(glyphs[0][1].position.x, glyphs[0][0].position.x);
    EXPECT_LT(glyphs[0][2].position.y, glyphs[0][1].position.y);

    // An unknown colour name turns both tags into plain text: 10 + 8 characters, and the lone
    // bracket makes 19.
    EXPECT_EQ(GenerateText("<color=no></color><", settings).glyphs.size(), 19u);
    settings.richText = false;
    EXPECT_EQ(GenerateText("<color=red>", settings).glyphs.size(), 11u);
}

TEST_F(Texts, TruncationAndBestFitCountEveryCharacter) {
    const std::string text = "<color=red>天地</color>玄黄宇宙洪荒";
    TextSettings settings = Box(109, 70);
    settings.truncate = true;
    settings.fontSize = 40;
    // Two characters of size 40 fit into 109, and one line fits into 70. Hidden tags are counted
    // too: 11 + 2 + 8 = 21.
    EXPECT_EQ(MeasureText(text, settings).visibleCharacters, 21);

    settings.bestFit = true;
    settings.maxSize = INT32_MAX;
    const TextMeasures fitted = MeasureText(text, settings);
    // Four characters of size 27 take 108 of the 109 units; four of size 28 would take 112.
    EXPECT_EQ(fitted.fontSize, 27);
    EXPECT_EQ(fitted.lineCount, 2);
    EXPECT_EQ(fitted.visibleCharacters, static_cast<int>(DecodeUtf8(text).size()));
}

TEST_F(Texts, AWidgetFollowsItsTextItsRectangleAndTheScreen) {
    const Handle<Text> text = Show(R"({"name": "label", "rect": {"sizeDelta": [100, 100]},
        "components": [{"kind": "Text", "text": "国国", "fontSize": 20, "alignment": "LowerRight"}]})")
                                  ->Get<Text>();
    EXPECT_THAT(text->quads().back()[2].position, IsNear(Vec2(50, -48), 4));
    EXPECT_NEAR(text->preferredWidth(), 40, 0.01f);
    const float oneLine = text->preferredHeight();
    const float uvWidth = text->quads()[0][1].uv0.x - text->quads()[0][0].uv0.x;

    // Screen, rectangle and text all change before the next step. Positions stay in canvas units,
    // while the glyphs are rasterised larger, hence the wider uv range.
    Screen::Resize(1500, 2668);
    Script(R"(local label = SceneObject.Find("label")
              label.rectTransform.sizeDelta = Vec2(40, 100)
              label:Get("Text").text = "国国国")");
    Step();
    EXPECT_THAT(text->quads().back()[2].position, IsNear(Vec2(20, -48), 4));
    // Two characters fill the new width of 40, so the third wraps.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * oneLine);
    EXPECT_GT(text->quads()[0][1].uv0.x - text->quads()[0][0].uv0.x, 1.7f * uvWidth);
}

TEST_F(Texts, GlyphsOutliveAFullAtlas) {
    const Handle<Text> text = Show(R"({"rect": {}, "components": [{"kind": "Text", "text": "■"}]})")->Get<Text>();
    std::u32string many;
    for (char32_t c = 0x4E00; c < 0x4E40; ++c) many += c;
    TextSettings huge = Box(100, 100);
    huge.fontSize = INT32_MAX;
    GenerateText(EncodeUtf8(many), huge);
    ASSERT_GT(Service<GlyphAtlas>().generation(), 0u);

    // The quads are fetched only after the atlas has begun a new generation. Stale coordinates
    // would miss the opaque middle of the square.
    const Quad glyph = text->quads().at(0);
    const Vec2 middle = (glyph[0].uv0 + glyph[2].uv0) / 2.0f * text->mainTexture()->size();
    EXPECT_EQ(text->mainTexture()->GetPixel(ToInt(middle.x), ToInt(middle.y)).a, 1);
}

TEST_F(Texts, WithoutAFontTheGameGoesOn) {
    EXPECT_THAT(ErrorOf([] { MakeRef<Font>("rubbish"); }), HasSubstr("no scalable font"));
    config.settings.Set("defaultFont", packaged / "none.ttf");
    Restart();
    const Handle<Text> text = SceneObject::NewWidget("label")->Add<Text>();
    text->SetText("a");
    EXPECT_THAT(text->quads(), IsEmpty());
    EXPECT_EQ(text->preferredHeight(), 0);
    // A single error is expected, although both the quads and the height have needed the font.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("none.ttf")));
}

}  // namespace
