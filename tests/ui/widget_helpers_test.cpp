/*
 * Checks small widget helpers, each in a test that sets up its own template. A test acts on the
 * widgets through C++, scripts or the simulated pointer, then compares positions, counts or the
 * text that callbacks have gathered in a script global. Some helpers finish their work in a later
 * frame, so the Step calls between acting and checking belong to the case.
 */
#include "engine/widgets/grid_layout.h"
#include "engine/widgets/image.h"
#include "resources/manager.h"
#include "support/picture.h"
#include "ui/view_test.h"
#include "ui/widgets/active_widget_util.h"
#include "ui/widgets/image_effects.h"
#include "ui/widgets/scroll_rect_select_item.h"

namespace {

using WidgetHelpersTest = ViewTest;

TEST_F(WidgetHelpersTest, HiddenWidgetsAreSwitchedOffLaterAndAFewAtATime) {
    std::vector<Handle<RectTransform>> widgets;
    for (int i = 0; i < 12; ++i) widgets.push_back(Place(R"({"rect": {"anchoredPosition": [5, 6]}})")->rectTransform());
    for (const auto widget : widgets) Util::DeactiveWidget(widget);
    Step(1, 2);
    // Both calls take the widget off the waiting list, but only `true` puts it back at its old
    // place; with `false` it stays at 99999, where hiding had moved it.
    Util::ActiveWidget(widgets[0], true);
    Util::ActiveWidget(widgets[1], false);
    // Hiding a widget again must not restart its wait: it is among the ten that are off at the
    // end.
    Util::DeactiveWidget(widgets[2]);
    Script("Util.DeactiveWidget(nil) Util.ActiveWidget(nil, true)");
    // It takes over a record that has just been given up, and must get its own five seconds.
    const Handle<SceneObject> late = Place(R"({"rect": {}})");
    Util::DeactiveWidget(late->rectTransform());
    Step(1, 2.97);

    // Three widgets at most go off in one step. Ten of the twelve are still waiting, so the fourth
    // step finds just one and the fifth none.
    for (const int off : {3, 6, 9, 10, 10}) {
        Step();
        EXPECT_EQ(std::ranges::count_if(widgets, [](auto widget) { return !widget->sceneObject()->activeSelf(); }),
                  off);
    }
    EXPECT_TRUE(late->activeSelf());
    EXPECT_EQ(widgets[0]->anchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(widgets[1]->anchoredPosition(), Vec2(99999, 0));
}

TEST_F(WidgetHelpersTest, AScrollViewSelectsAnItemAndJumpsToIt) {
    const auto scroll =
        Place(R"({"name": "list", "rect": {}, "components": [{"kind": "ScrollRectSelectItem", "content": "/content"}],
        "children": [{"name": "content", "rect": {"sizeDelta": [900, 100]},
                      "children": [{"rect": {}}, {"rect": {}}, {"rect": {}}, {"rect": {}}]}]})")
            ->Get<ScrollRectSelectItem>();
    // 10 is cut to the last index, 3, and -4 to 0. Selecting 3 again is no change and calls
    // nothing, which leaves "30". SetSelectIndex is not heard yet, as it waits for the next step.
    Script(R"(
        list, heard = SceneObject.Find("list"):Get("ScrollRectSelectItem"), ""
        list.selectChange = function(index) heard = heard .. index end
        list.SelectIndex = 10; list.SelectIndex = 3; list.SelectIndex = -4
        list:SetSelectIndex(1, Vec2(7, 0))
        assert(heard == "30"))");
    Step();
    // Without a grid the content's width is shared by the three gaps between four items: index 1
    // lies at 900 / 3 = 300, and 7 - 300 is -293.
    EXPECT_EQ(scroll->content->anchoredPosition(), Vec2(-293, 0));

    scroll->content->sceneObject()->Add<GridLayout>()->spacing.x = 20;
    scroll->content->GetChild(3)->sceneObject()->Destroy();
    // Three items are left, so 9 becomes index 2. With a grid a step is 120, spacing included, and
    // the offset of 7 is not added: -240.
    scroll->SetSelectIndex(9, {7, 0});
    Step();
    EXPECT_EQ(scroll->content->anchoredPosition(), Vec2(-240, 0));
    EXPECT_EQ(Script<std::string>("return heard"), "3012");
}

TEST_F(WidgetHelpersTest, AGridIsStretchedToItsWidth) {
    // A width of 700 holds three cells with room to spare, which widens the gaps. At 300 there is
    // one cell and at 100 not even that, so the spacing stays at 10. The vertical 4 is never
    // touched.
    for (const auto [width, spacing] : {std::pair(700, 30), {300, 10}, {100, 10}}) {
        const auto grid =
            Place(fmt::format(R"({{"rect": {{"sizeDelta": [{}, 100]}}, "components": [{{"kind": "MyGridLayout"}},
            {{"kind": "GridLayout", "cellSize": [200, 50], "spacing": [10, 4], "padding": {{"left": 20}}}}]}})",
                              width));
        Step(2);
        EXPECT_EQ(grid->Get<GridLayout>()->spacing, Vec2(spacing, 4)) << width;
    }
}

TEST_F(WidgetHelpersTest, AButtonIgnoresHastyAndRightClicks) {
    const auto button = Place(R"({"name": "go", "rect": {},
        "components": [{"kind": "Image"}, {"kind": "UIButton", "alpahThreshold": 0.5}]})");
    EXPECT_EQ(button->Get<Image>()->alphaHitThreshold, 0.5f);
    Script("clicks = 0 SceneObject.Find('go'):Get('UIButton').onClick:Add(function() clicks = clicks + 1 end)");
    // The second click comes too soon after the first and is dropped; the third, another 0.2
    // seconds on, counts.
    for (const auto [wait, clicks] : {std::pair(1.0, 1), {0.1, 1}, {0.2, 2}}) {
        Advance(wait);
        user.Click("go");
        EXPECT_EQ(Script<int>("return clicks"), clicks);
    }
    // The long wait rules out haste as the reason why the right click is ignored.
    Advance(1);
    user.Click(kMiddle, PointerButton::Right);
    EXPECT_EQ(Script<int>("return clicks"), 2);
}

TEST_F(WidgetHelpersTest, AnUnseenColliderCatchesDrags) {
    const auto pad =
        Place(R"({"name": "pad", "rect": {}, "components": [{"kind": "UICollider"}, {"kind": "UIDrag"}]})");
    EXPECT_THAT(pad->Get<Graphic>()->quads(), IsEmpty());
    Script(R"(
        heard = ""
        local drag = SceneObject.Find("pad"):Get("UIDrag")
        drag:SetBeginDragCallback(function() heard = heard .. "begin" end)
        drag:SetDragCallback(function(at, by) heard = heard .. " " .. at.x .. "+" .. by.x end)
        drag:SetEndDragCallback(function() heard = heard .. " end" end))");
    // Two moves of 30 each from x = 375 give 405 and 435.
    user.Drag(kMiddle, kMiddle + Vec2(60, 0), 2);
    EXPECT_EQ(Script<std::string>("return heard"), "begin 405+30 435+30 end");
}

TEST_F(WidgetHelpersTest, ImageEffectsReachTheMaterial) {
    Content content = Shipped({"shaders/widgetShine.json", "emoji/atlas.png"});
    content["assets/star.json"] = R"({"rect": {}, "components": [
        {"kind": "Image", "color": "#444", "material": {"shader": "shaders/widgetShine"},
         "sprite": {"texture": "emoji/atlas", "rect": [192, 128, 64, 64]}},
        {"kind": "UIImageAltasEffect"}, {"kind": "WidgetImageExposureMatAnimaFields", "intensity": 1}]})";
    Supply(content);
    const auto star = Res::Manager::LoadTemplate("star", views().uiRoot->sceneObject());
    Step(2);
    const Ref<Material> material = star->Get<Image>()->material();
    // The values fit a texture of 256 by 256: 192 / 256 = 0.75 and 128 / 256 = 0.5 for one corner,
    // 256 / 256 = 1 and 192 / 256 = 0.75 for the other.
    EXPECT_EQ(material->GetVector("_UVRect"), Vec4(0.75f, 0.5f, 1, 0.75f));
    // An intensity of 1 doubles the brightness of the grey 0x44.
    EXPECT_NEAR(Picture().At(kMiddle).r, 2 * 0x44 / 255.0f, 0.02f);
    // The effects on the placed star must not have written into the material that this load gets.
    EXPECT_EQ(Res::Manager::LoadTemplate("star", nullptr, false)->Get<Image>()->material()->GetFloat("_UseInAltas"), 0);
}

}  // namespace
