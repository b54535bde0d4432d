/*
 * Checks the overlays that darken the screen except for a hole around the widget the player should
 * click. The fixture lays a small target button on a large ground button, and both write their
 * names into the script's list, as does the guide's own click action. A test first creates an
 * overlay with Cover, then hands its controller a target through inite, lets time pass while the
 * hole shrinks, and finally reads the material's values, the drawn pixels or the clicks heard.
 */
#include "resources/manager.h"
#include "support/picture.h"
#include "ui/guidance/guidance_controllers.h"
#include "ui/view_test.h"

namespace {

constexpr Color kGround = Color::FromRgb(0x4A5A96);
constexpr Color kTarget = Color::FromRgb(0xFFB83D);

/// A button of 100 by 50 on a screen-filling one.
class GuidanceTest : public ViewTest {
protected:
    void SetUp() override {
        Supply(Shipped({"guide/CircleOverlay.json", "guide/RectOverlay.json", "shaders/guideCircle.json",
                        "shaders/guideRect.json", "emoji/atlas.png"}));
        // The two colours have to match kGround and kTarget above, since the pixel checks tell the
        // buttons apart by them.
        Place(R"({"name": "ground", "rect": {"sizeDelta": [2000, 2000]},
            "components": [{"kind": "Image", "color": "#4A5A96"}, {"kind": "Button"}],
            "children": [{"name": "target", "rect": {"anchoredPosition": [120, -300], "sizeDelta": [100, 50]},
                          "components": [{"kind": "Image", "color": "#FFB83D"}, {"kind": "Button"}]}]})");
        // The target is kept as its Image component, so the variable still works after a test
        // renames the object.
        Script(R"(
            heard, target = {}, SceneObject.Find("target"):Get("Image")
            for _, name in ipairs {"ground", "target"} do
                SceneObject.Find(name):Get("Button").onClick:Add(function() table.insert(heard, name) end)
            end
            M.GuideClickAction = function() table.insert(heard, "guide") end)");
    }

    /// Gives the overlay's material.
    Ref<Material> Cover(const std::string& shape) {
        // The former overlay goes first, otherwise two would cover the screen and share the
        // clicks. On the first call the variable is nil and nothing is destroyed.
        Script("if overlay then overlay:Destroy() end");
        const auto overlay = Res::Manager::LoadTemplate("guide/" + shape + "Overlay", views().uiTop->sceneObject());
        lua().globals().Set("overlay", overlay);
        Step();
        return overlay->Get<Image>()->material();
    }

    /// What is drawn that many canvas units from the target's middle.
    static Color Beside(const Picture& picture, Vec2 offset) {
        // The canvas is taken as 750 units wide, so on a screen of 1080 an offset of 50 units
        // becomes 72 pixels.
        return picture.At(TestUser::PlaceOf("target") + offset * (static_cast<float>(Screen::Width()) / 750));
    }

    // The open points must lie outside the target, as they are expected to show the ground through
    // the hole.
    void ExpectHole(const std::string& shape, std::initializer_list<Vec2> open, std::initializer_list<Vec2> covered) {
        for (const auto [width, height] : {std::pair(750, 1334), {1080, 2400}}) {
            Screen::Resize(width, height);
            Cover(shape);
            Script(shape + "GuidanceController.instance:inite(target)");
            // Before time passes the hole still reaches the far corner, which therefore keeps its
            // plain colour.
            EXPECT_THAT(Picture().At(5, height - 5), IsColor(kGround));
            Advance(2);
            const Picture picture;
            EXPECT_THAT(Beside(picture, {}), IsColor(kTarget));
            for (const Vec2 offset : open) EXPECT_THAT(Beside(picture, offset), IsColor(kGround));
            // The ground's blue is 0x96 of 255, about 0.59, so a value below 0.25 can only come
            // from the darkening.
            for (const Vec2 offset : covered) EXPECT_LT(Beside(picture, offset).b, 0.25f);
        }
    }
};

TEST_F(GuidanceTest, TheCircleShrinksOntoTheTargetsCorners) {
    // The point 50 above the middle is outside the target, whose half height is 25, but inside the
    // circle of radius 55.9.
    ExpectHole("Circle", {{0, 50}}, {{0, 100}, {-100, 0}});
    // The final radius is half the diagonal of the target: the root of 50 squared plus 25 squared
    // is 55.9.
    EXPECT_NEAR(CircleGuidanceController::instance()->material->GetFloat("_Slider"), 55.9f, 0.05f);
}

TEST_F(GuidanceTest, TheRectangleShrinksOntoTheTarget) {
    ExpectHole("Rect", {}, {{0, 60}, {90, 0}});
    const Material& material = *RectGuidanceController::instance()->material;
    // The sliders are half extents, so the target of 100 by 50 ends at 50 and 25.
    EXPECT_NEAR(material.GetFloat("_SliderX"), 50, 0.05f);
    EXPECT_NEAR(material.GetFloat("_SliderY"), 25, 0.05f);
}

TEST_F(GuidanceTest, AnItemsHoleHasTheSizeAndShapeOfItsSprite) {
    const Ref<Material> material = Cover("Rect");
    const Handle<Image> target = SceneObject::Find("target")->Get<Image>();
    // This name selects the handling by sprite, which reports an error as long as the image has
    // none.
    target->sceneObject()->name = "itemImg";
    Script("RectGuidanceController.instance:inite(target)");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("RectGuidanceController")));

    target->SetSprite(Sprite::Of(Res::Manager::Load<Texture>("emoji/atlas")));
    // The hole ends at half the sprite's size, 32 by 16, and not at half of the widget's 100 by
    // 50. In the atlas of 256 by 256 the same rectangle becomes 0.25, 0.5, 0.25, 0.125.
    target->sprite()->rect = {64, 128, 64, 32};
    Script("RectGuidanceController.instance:inite(target)");
    Advance(2);
    EXPECT_NEAR(material->GetFloat("_SliderX"), 32, 0.05f);
    EXPECT_NEAR(material->GetFloat("_SliderY"), 16, 0.05f);
    EXPECT_EQ(material->GetVector("_uvRect"), Vec4(0.25f, 0.5f, 0.25f, 0.125f));
    EXPECT_EQ(material->GetTexture("_Mask"), target->sprite()->texture);
}

TEST_F(GuidanceTest, OnlyAWholeClickInsideTheHoleCounts) {
    Cover("Circle");
    const Vec2 inside = TestUser::PlaceOf("target");
    // An overlay without a target lets no click through, not even one on the button.
    user.Click(inside);
    EXPECT_EQ(Heard(), "");

    // The press comes before the guide starts and the release after it, so this is no whole click
    // of the guide's.
    user.Press(inside);
    Script("CircleGuidanceController.instance:inite(target)");
    user.Release();
    user.Click(kMiddle);
    // Dragging out of the hole or into it must not count either, since one end lies outside.
    user.Drag(inside, kMiddle);
    user.Drag(kMiddle, inside);
    EXPECT_EQ(Heard(), "");
    user.Click(inside);
    EXPECT_EQ(Heard(), "target guide");
}

TEST_F(GuidanceTest, APlaceCanBeGuidedToWithoutAWidget) {
    const Ref<Material> material = Cover("Rect");
    // The position, the scale and the parent take the place of a widget. The x scale of 2 gives a
    // half width of 100.
    Script("RectGuidanceController.instance:inite(Vec2(-100, 200), Vec3(2, 1, 1), M.uiRoot)");
    Advance(2);
    EXPECT_THAT(Vec3(material->GetVector("_Center")), IsNear(Vec3(-100, 200, 0), 0.05f));
    EXPECT_NEAR(material->GetFloat("_SliderX"), 100, 0.05f);
    user.Click("target");
    // This is 80 to the left of the hole's centre and so within its half width of 100. The ground
    // lies there, while the click on the target before it fell outside the hole.
    user.Click(kMiddle + Vec2(-180, 200));
    EXPECT_EQ(Heard(), "ground guide");
}

}  // namespace
