/*
 * Drives a wheel of items through scripts, direct calls and a simulated pointer, and checks the
 * angles at which the items end up. The fixture places the wheel for each test and hands it to
 * scripts as the global `wheel`; a test then fills it, pulls it and measures. Items stand 8
 * degrees apart, and a pull of 100 units turns them by about 7.64 degrees.
 */
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "support/picture.h"
#include "ui/view_test.h"
#include "ui/widgets/ui_rotate_view.h"

namespace {

/// The first item hangs 500 below the pivot, in the middle of the screen.
class WheelTest : public ViewTest {
protected:
    // The length of the circle on which the items hang. A drag of this length would turn the wheel
    // by 240 degrees, hence the 240 in the expected angles.
    static constexpr float kPerimeter = 2 * kPi * 500;

    // `filled` starts empty at each call, so Filled() shows the numbers of the latest Init only,
    // in the order of its callbacks.
    void Fill(int count) {
        Script(fmt::format("filled = '' wheel:Init(function(number) filled = filled .. number end, {})", count));
    }
    std::string Filled() { return Script<std::string>("return filled"); }

    /// From straight down, anticlockwise.
    float AngleOf(int number) const {
        return SignedAngle(-kUp, wheel->rotateRoot->GetChild(number - 1)->localPosition(), kForward);
    }

    /// Keeps hold of the wheel afterwards.
    void Pull(Vec2 by) {
        user.Press(kMiddle);
        user.MoveTo(kMiddle + by);
    }

    Handle<UIRotateView> wheel = Place(R"({"name": "wheel", "rect": {"sizeDelta": [600, 600]},
        "components": [{"kind": "Image", "color": "#232C4D"}, {"kind": "ClipRect"},
                       {"kind": "UIRotateView", "rotateRoot": "/pivot", "itemTemplate": "/pivot/item", "content": "/"}],
        "children": [{"name": "pivot", "rect": {"anchoredPosition": [0, 500]}, "children": [
            {"name": "item", "rect": {"anchoredPosition": [0, -500], "sizeDelta": [60, 90]},
             "components": [{"kind": "Image", "color": "#2FD4C4"}], "children": [{"name": "label", "rect": {},
               "components": [{"kind": "Text", "color": "#141A2E", "alignment": "MiddleCenter"}]}]}]}]})")
                                     ->Get<UIRotateView>();

    void SetUp() override { Script("wheel = SceneObject.Find('wheel'):Get('UIRotateView')"); }
};

TEST_F(WheelTest, ItemsAreMadeKeptAndHidden) {
    Fill(5);
    EXPECT_EQ(Filled(), "12345");
    EXPECT_NEAR(AngleOf(5), 32, 0.05f);
    // Only 3 is a number from 1 to 5. The other two must change nothing, so item 3 stays in the
    // middle and item 1 is two steps back, at -16.
    for (const int index : {3, 0, 6}) wheel->SetMiddleByIndex(index);
    Fill(5);
    EXPECT_EQ(Filled(), "12345");
    EXPECT_NEAR(AngleOf(1), -16, 0.05f);

    Fill(3);
    // The callback runs for all five items, also for the two that end up switched off.
    EXPECT_EQ(Filled(), "12345");
    EXPECT_EQ(Names(wheel->rotateRoot), "item item item (item) (item)");
    EXPECT_NEAR(AngleOf(3), 16, 0.05f);
    EXPECT_THAT(ScriptError("wheel:Init(nil, 2e9)"), HasSubstr("at most"));
}

TEST_F(WheelTest, ADragTurnsItWithinItsLimitsAndItCoastsOn) {
    Fill(5);
    Script("wheel:SetDragCallback(function(_, by) moved = by.x end)");
    Pull({-100, 0});
    Step(5);
    const float dragged = -100 * 240 / kPerimeter;
    EXPECT_NEAR(AngleOf(1), dragged, 0.05f);
    EXPECT_EQ(Script<int>("return moved"), -100);
    user.Release();
    Advance(2);
    EXPECT_NEAR(AngleOf(1), -32, 0.05f);

    wheel->SetMiddleByIndex(2);
    Pull({300, 0});
    // From -8 the pull of 300 would lead to about +14.9, but the first item stops in the middle.
    EXPECT_NEAR(AngleOf(1), 0, 0.05f);
    user.Release();
    wheel->SetDragOrientation(false);
    Pull({0, 100});
    EXPECT_NEAR(AngleOf(1), dragged, 0.05f);
}

TEST_F(WheelTest, AFirstInitThatReusesTheItemsStillSetsItUp) {
    // With the template this makes two children, just what Fill(2) asks for, so Init has none to
    // add.
    Instantiate(wheel->itemTemplate->sceneObject(), wheel->rotateRoot);
    Fill(2);
    Pull({-300, 0});
    EXPECT_NEAR(AngleOf(1), -8, 0.05f);
    wheel->SetMiddleByIndex(1);
    EXPECT_EQ(wheel->itemTemplate->anchoredPosition(), Vec2(0, -500));
}

TEST_F(WheelTest, TheBorderLimitBringsTheLastItemJustIntoView) {
    wheel->isConstraintWithBorder = true;
    wheel->Init([](int number, auto item) { item->template GetInChildren<Text>()->SetText(std::to_string(number)); },
                9);
    Pull({-200, 0});
    const Picture midDrag;
    EXPECT_THAT(midDrag.At(kMiddle + Vec2(0, 35)), IsColor(Color::FromRgb(0x2FD4C4)));
    user.MoveTo(kMiddle - Vec2(2000, 0));
    // The clip edge is 300 from the middle, at 36.87 degrees on a radius of 500. Half an item's
    // width takes 3.44 off, which leaves 33.43.
    EXPECT_NEAR(AngleOf(9), std::asin(300.0f / 500) * kRadToDeg - 60 / kPerimeter * 180, 0.05f);
}

TEST_F(WheelTest, OnALargerScreenTheSameTurnTakesALongerDrag) {
    Screen::Resize(1080, 2400);
    Step();
    Fill(9);
    user.Press({540, 1200});
    // The screen is 1080 / 750 = 1.44 times as wide as the usual one, so 288 pixels are 200 units.
    user.MoveTo({540 - 288, 1200});
    EXPECT_NEAR(AngleOf(1), -200 * 240 / kPerimeter, 0.05f);
    EXPECT_THAT(Picture().At(540, 1250), IsColor(Color::FromRgb(0x2FD4C4)));
}

TEST_F(WheelTest, WithoutARadiusItStandsStill) {
    // The radius is the item's distance from the pivot, now zero. A division by it would show up
    // as a position that differs from kZero.
    wheel->itemTemplate->SetAnchoredPosition({});
    wheel->isConstraintWithBorder = true;
    Fill(3);
    user.Drag(kMiddle, kMiddle - Vec2(200, 0));
    Step(5);
    EXPECT_EQ(wheel->itemTemplate->localPosition(), kZero);
}

}  // namespace
