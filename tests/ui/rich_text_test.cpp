/*
 * Tests text in which tags such as [smile] become pictures and link markup becomes clickable. The
 * fixture builds one text widget from shipped assets and hooks two script events that note what
 * was clicked. Show sets a string, lets a frame pass and gives the resulting quads; Shapes and
 * Click reduce these to short strings that can be compared. Blanks and line breaks make no quad,
 * so the quad indices in the tests count just what is drawn.
 */
#include "resources/manager.h"
#include "support/picture.h"
#include "ui/rich_text/emoji_text.h"
#include "ui/rich_text/mul_language_text.h"
#include "ui/view_test.h"

namespace {

class RichTextTest : public ViewTest {
protected:
    void SetUp() override {
        Content content =
            Shipped({"emoji.txt", "emoji/atlas.png", "shaders/emojiText.json", "materials/emojiText.json"});
        content["assets/chat.json"] = R"({"rect": {"sizeDelta": [600, 500]}, "components": [
            {"kind": "EmojiText", "fontSize": 40, "material": "materials/emojiText", "text": "ab[smile]cd"}]})";
        Supply(content);
        text = Res::Manager::LoadTemplate("chat", views().uiRoot->sceneObject())->Get<EmojiText>();
        Script(R"(
            EventCenter.OnHrefClick = function(value) clicked = "link " .. value end
            EventCenter.OnEmojiClick = function(name) clicked = "emoji " .. name end)");
    }

    // The result belongs to the text and changes with the next string, so tests that go on working
    // with it take a copy.
    const Quads& Show(std::string source) {
        text->SetText(std::move(source));
        Step();
        return text->quads();
    }

    // The second texture coordinate is zero for glyphs, which makes any other value the mark of a
    // picture.
    static bool IsPicture(const Quad& quad) { return quad[0].uv1 != Vec2(0); }

    /// "." for a glyph and "@" for a picture.
    std::string Shapes(std::string source) {
        std::string shapes;
        for (const Quad& quad : Show(std::move(source))) shapes += IsPicture(quad) ? '@' : '.';
        return shapes;
    }

    Vec2 PlaceOf(size_t quad) const {
        const Quad& corners = text->quads().at(quad);
        // Corners 0 and 2 lie opposite each other, so their mean is the middle. It is in the
        // text's own space and has to pass through the world to the screen before it can be
        // clicked.
        const Vec2 middle = (corners[0].position + corners[2].position) / 2.0f;
        return Vec2(views().uiCamera->WorldToScreenPoint(text->transform()->TransformPoint({middle, 0})));
    }

    /// What the scripts hear of a click on a glyph.
    std::string Click(size_t quad) {
        // The variable is emptied first, so a click that reaches nothing gives an empty string and
        // not the previous answer.
        Script("clicked = ''");
        user.Click(PlaceOf(quad));
        return Script<std::string>("return clicked");
    }

    Handle<EmojiText> text;
};

TEST_F(RichTextTest, ATagBecomesASquarePictureThatCanBeClicked) {
    Step();
    const Quads quads = text->quads();
    // Two glyphs, one picture and two glyphs: the whole tag takes a single quad at index 2.
    ASSERT_EQ(quads.size(), 5);
    const Vec2 size = quads[2][2].position - quads[2][0].position;
    EXPECT_NEAR(size.x, size.y, 0.01f);
    // The next glyph starts between 0 and 8 units after the picture, so neither a gap nor an
    // overlap of the tag's width remains.
    EXPECT_NEAR(quads[3][0].position.x, quads[2][2].position.x + 4, 4);
    EXPECT_EQ(Click(2), "emoji [smile]");
    EXPECT_EQ(Click(3), "");
}

TEST_F(RichTextTest, ATagIsAPictureOnlyWhileEverythingBeforeItWasDrawn) {
    // A blank or a colour tag before it keeps a tag as plain glyphs: "a [wow]bcdefg" gives 1 + 5 +
    // 6 = 12 dots. A line break does not, as "a\r\nb[wow] c" shows. Unknown, empty and unclosed
    // tags stay text as well.
    const std::pair<const char*, const char*> cases[] = {
        {"[wow][gem]x", "@@."},    {"你好[wow]", "..@"},
        {"a\r\nb[wow] c", "..@."}, {"a [wow]bcdefg", "............"},
        {"[wow] [gem]", "@....."}, {"[nope][][wow", "............"},
        {"[[wow]]", ".@."},        {"<color=red>a</color>[wow]0123456789012345678901", "............................"},
    };
    for (const auto& [source, shapes] : cases) EXPECT_EQ(Shapes(source), shapes) << source;
    text->SetStyle(&TextStyle::richText, false);
    EXPECT_EQ(Shapes("[wow]"), ".....");
}

TEST_F(RichTextTest, ATagCutByALineBreakLeavesNoGap) {
    // At a width of 90 and a font size of 40 the line breaks inside the tag.
    text->rectTransform()->SetSizeDelta({90, 500});
    const Quads quads = Show("a[smile]b");
    ASSERT_EQ(quads.size(), 3);
    // The b stands below the a and starts at the left edge, which is minus half of 90.
    EXPECT_LT(quads[2][0].position.y, quads[0][3].position.y);
    EXPECT_NEAR(quads[2][0].position.x, -45, 5);
}

TEST_F(RichTextTest, AClickOnALinkReachesTheScripts) {
    const Quads quads = Show("[gem]看 <a href='shop/1'>a b c</a>d <a=\"two\">e</a>");
    EXPECT_EQ(quads[2][0].color, Color::FromRgb(0x1A70DB));
    // The quads are the gem, one glyph, a, b, c, d and e. The blanks inside the link have none, so
    // the link covers 2 to 4.
    const char* heard[] = {"emoji [gem]", "", "link shop/1", "link shop/1", "link shop/1", "", "link two"};
    for (size_t quad = 0; quad < std::size(heard); ++quad) EXPECT_EQ(Click(quad), heard[quad]) << quad;

    // The link spans a line break: its glyphs are quads 4 to 7, while 0 and 9 belong to the text
    // around it.
    Show("xxxx<a=long>yy\nzz</a>wwww");
    for (const size_t quad : {4, 7}) EXPECT_EQ(Click(quad), "link long");
    for (const size_t quad : {0, 9}) EXPECT_EQ(Click(quad), "");
}

TEST(MarkupTest, OnlyWholeLinksCount) {
    const TestWorld world;
    // An empty value, a value with a blank or a missing end gives no link. A new opening inside an
    // unfinished one starts over, and of two nested links the outer one counts. A single quote
    // mark is dropped, which leaves a link with an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"<a=>x</a>", ""},         {"<a href=a b>x</a>", ""},          {"<a=v>x", ""},
        {"<a href='>x</a>", "()"}, {"<a=x<a href=v>x</a>", "(v)"},     {"<a=1><a=2>x</a></a>", "(1)"},
        {"<a<a=值>x</a>", "(值)"}, {"<a=1></a><a=2>\n</a>", "(1)(2)"},
    };
    for (const auto& [source, expected] : cases) {
        std::string values;
        for (const auto& link : Markup::Parse(source).m_HrefInfos) values += "(" + link.name + ")";
        EXPECT_EQ(values, expected) << source;
    }
}

TEST_F(RichTextTest, AnyTextIsSafe) {
    // The pieces include unclosed markup and broken UTF-8. Repeated to 100,000 bytes they would
    // also expose deep recursion or very slow parsing.
    for (const std::string piece :
         {"[wow]", "<a=", "<a=v>", "<a=v>x</a>", "[", "\xFF[wow]\xE4\xBD", "\n", "<color=red>"}) {
        std::string source;
        while (source.size() < 100'000) source += piece;
        Show(source);
        user.Click(kMiddle);
    }
    text->SetStyle(&TextStyle::truncate, true);
    text->rectTransform()->SetSizeDelta({60, 50});
    // The box of 60 by 50 has room for one picture of this size, and truncation must drop the
    // second without leaving its glyphs.
    EXPECT_EQ(Shapes("[smile][smile]"), "@");
}

TEST_F(RichTextTest, ABadIndexKeepsItsEarlierLines) {
    // The blank line is skipped, but the x where a number belongs ends the reading. So [a] is
    // known, and [c] after the bad line stays three glyphs.
    Supply({{"assets/emoji.txt", "[a]\t0\t0\t0.5\n\n[b]\t0\tx\t1\n[c]\t0\t0\t1"}});
    EXPECT_EQ(Shapes("[a][c]"), "@...");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[b]")));
    EXPECT_EQ(Shapes("[c]"), "...");
}

TEST_F(RichTextTest, ItIsDrawnOnEitherScreen) {
    for (const auto [width, height] : {std::pair(750, 1334), {1080, 2400}}) {
        Screen::Resize(width, height);
        Show(
            "你好[heart]勇士[smile][laugh][wink]\n[sad][angry][wow][star][gem]x30\n"
            "请阅读<a href='terms'>用户协议 and the terms of play</a>。");
        const Picture picture;
        EXPECT_THAT(picture.At(PlaceOf(2)), IsColor(Color::FromRgb(0xFF5A5F)));
        // Quad 19 is the first glyph of the link: two glyphs, a picture, two glyphs, eight
        // pictures, three glyphs and three more come before it.
        EXPECT_GT(picture.Count({PlaceOf(19).x - 20, PlaceOf(19).y - 20, 40, 40}, Color::FromRgb(0x1A70DB)), 50);
        EXPECT_EQ(Click(19), "link terms");
    }
}

TEST_F(ViewTest, ATextTakesTheLargestSizeThatShowsAllOfIt) {
    // At size 27 ten glyphs fit into 275, so twenty need two lines. At 28 a line would hold nine
    // and a third line would be needed.
    const auto text = Place(R"({"name": "note", "rect": {"sizeDelta": [275, 70]}, "components": [
        {"kind": "MulLanguageText", "bestFit": true, "truncate": true, "minSize": 20, "maxSize": 40}]})")
                          ->Get<MulLanguageText>();
    std::string source;
    for (int i = 0; i < 20; ++i) source += "国";
    text->SetText(source);
    Step();
    ASSERT_EQ(text->quads().size(), 20);
    EXPECT_NEAR(text->quads()[9][0].position.x - text->quads()[0][0].position.x, 9 * 27, 1);
    EXPECT_EQ(Script<int>("return SceneObject.Find('note'):Get('MulLanguageText').VisibleLines"), 2);

    // Sixty glyphs do not fit even at the smallest size, which is then used all the same: nine
    // steps of 20.
    text->SetText(source + source + source);
    EXPECT_NEAR(text->quads()[9][0].position.x - text->quads()[0][0].position.x, 9 * 20, 1);
}

}  // namespace
