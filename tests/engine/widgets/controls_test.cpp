/*
 * Checks buttons, toggles, sliders, drop-downs, grids and scroll views as a player and a script
 * meet them. Widgets come from JSON, a script adds its listeners, and then the simulated user
 * clicks, drags or turns the wheel. Script globals such as heard and chosen last from one Script
 * call to the next, which is how the tests read back what the listeners were told.
 */
#include "engine/widgets/drop_down.h"
#include "engine/widgets/grid_layout.h"
#include "engine/widgets/scroll_view.h"
#include "widget_test.h"

namespace {

struct Door final : Component {
    static void Describe(Description<Door>& d) {
        // Makes Open known by name, so that the stored onClick entry of a button can call it.
        d.Method("Open", [](Door& door) { ++door.opened; });
    }
    int opened = 0;
};

using Controls = WidgetTest;

TEST_F(Controls, ScriptListenersComeAndGoButStoredOnesStay) {
    RegisterKinds<Door>();
    const Handle<SceneObject> button =
        ShowBox("button", {}, {100, 100},
                R"({"kind": "Door"}, {"kind": "Button", "onClick": [{"target": "/", "method": "Open"}]})");
    Script(R"(heard, button = "", SceneObject.Find("button"):Get("Button")
              function Say(word) return function() heard = heard .. word end end
              Util.BtnAddlistener(button, Say("a"), false)
              Util.BtnAddlistener(button, Say("b"), false))");
    // The left click runs a and b, while the right one runs nothing. Adding c with true drops the
    // earlier script listeners, so the next click adds just "c". The stored call to Open answers
    // each left click except the one made while the button is not interactable, also after the
    // clearing: three in all.
    user.Click("button");
    user.Click(kMiddle, PointerButton::Right);
    Script(R"(Util.BtnAddlistener(button, Say("c"), true))");
    user.Click("button");
    Script("button.interactable = false");
    user.Click("button");
    Script("button.interactable = true; Util.BtnListenerClear(button)");
    user.Click("button");
    EXPECT_EQ(Script<std::string>("return heard"), "abc");
    EXPECT_EQ(button->Get<Door>()->opened, 3);
}

TEST_F(Controls, TogglesAndSlidersReportEachChangeOnce) {
    ShowBox("toggle", {0, 200}, {50, 50}, R"({"kind": "Toggle"})");
    const Handle<SceneObject> slider = Show(R"({"name": "slider", "rect": {"sizeDelta": [400, 40]}, "components": [
        {"kind": "Image"}, {"kind": "Slider", "fill": "/fill", "maxValue": 8, "wholeNumbers": true}],
        "children": [{"name": "fill", "rect": {"sizeDelta": [0, 40]}}]})");
    // The listener error would raise if it were called. Adding Note with true removes it first.
    Script(R"(heard = {}
              local function Note(value) heard[#heard + 1] = tostring(value) end
              toggle, slider = SceneObject.Find("toggle"):Get("Toggle"), SceneObject.Find("slider"):Get("Slider")
              Util.ToggleAddlistener(toggle, error, false)
              Util.ToggleAddlistener(toggle, Note, true)
              Util.SliderAddlistener(slider, Note))");
    user.Click("toggle");
    // The click has already switched the toggle on, so the first assignment changes nothing and
    // goes unreported.
    Script("toggle.isOn = true; toggle.isOn = false");
    // The press lies 105 of 400 along the slider: 105 / 400 * 8 = 2.1, rounded to 2. The release
    // lies beyond the end and is held at 8.
    user.Drag(kMiddle + Vec2(-95, 0), kMiddle + Vec2(300, 0), 1);
    // Infinity is held at 8, where the slider already stands, so just the 6 is reported.
    Script("slider.value = math.huge; slider.value = 6");
    EXPECT_EQ(Script<std::string>("return table.concat(heard, ' ')"), "true false 2 8 6");
    // The fill covers 6 / 8 of 400.
    EXPECT_EQ(slider->transform()->Find("fill").As<RectTransform>()->rect().width, 300);
}

TEST_F(Controls, ADropDownListsItsOptionsAboveEverything) {
    const Handle<DropDown> drop = Show(R"({"name": "drop", "rect": {"sizeDelta": [200, 40]}, "components": [
        {"kind": "Text"}, {"kind": "DropDown", "caption": "/", "list": "/list", "item": "/list/item"}],
        "children": [{"name": "list", "rect": {"pivot": [0.5, 1], "anchoredPosition": [0, -20]},
                      "children": [{"name": "item", "rect": {"sizeDelta": [0, 40]}, "components": [{"kind": "Text"}]}]}]})")
                                      ->Get<DropDown>();
    // Comes after the drop-down and lies across the open list, so the click on an item succeeds
    // only if the list is raised above it.
    ShowBox("cover", {0, -150}, {400, 240});
    Script(R"(local drop = SceneObject.Find("drop"):Get("DropDown")
              drop.options = {"一", "二", "三"}
              Util.DropDownAddListener(drop, function(index) chosen = index end))");
    user.Click("drop");
    // Copies of the item are numbered from 0, so item2 stands for the third option.
    user.Click("item2");
    EXPECT_EQ(Script<int>("return chosen"), 2);
    EXPECT_EQ(drop->sceneObject()->Get<Text>()->text(), "三");

    user.Click("drop");
    EXPECT_TRUE(drop->isOpen());
    // A press outside the list closes it without a choice.
    user.Click(Vec2(5, 5));
    EXPECT_FALSE(drop->isOpen());
    // The rows made for the options are gone, and the item that serves as their pattern remains.
    EXPECT_EQ(drop->transform()->Find("list")->childCount(), 1);
    // Without options the index falls back from 2 to 0, and the listener hears of it.
    drop->SetOptions({});
    EXPECT_EQ(Script<int>("return chosen"), 0);
}

TEST_F(Controls, AGridFillsAScrollViewThatCoastsAndSpringsBack) {
    const Handle<ScrollView> view = Show(R"({"name": "view", "rect": {"sizeDelta": [240, 300]}, "components": [
        {"kind": "Image"}, {"kind": "ClipRect"}, {"kind": "ScrollView", "content": "/content", "horizontal": false}],
        "children": [{"name": "content",
            "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
            "components": [{"kind": "GridLayout", "spacing": [20, 10], "padding": {"left": 10, "top": 10}, "fitSize": true}]}]})")
                                        ->Get<ScrollView>();
    const Handle<RectTransform> content = view->content;
    // The second cell is hidden, and the grid must close the gap: 20 cells count, not 21.
    for (int i = 0; i < 21; ++i) SceneObject::NewWidget(fmt::format("cell{}", i), content)->SetActive(i != 1);
    Script(R"(Util.ScrollRectAddlistener(SceneObject.Find("view"):Get("ScrollView"), function(at) last = at.y end))");
    Step(2);
    // Two columns of 100 and a gap of 20 fit the width of 240, which makes ten rows: 10 + 10 * 100
    // + 9 * 10 = 1100.
    EXPECT_EQ(content->rect().height, 1100);
    // With cell1 hidden, cell4 is the fourth to be placed, so it stands in the second row and
    // column. From the left that is 10 + 120 + 50 = 180, or 60 right of the middle; from the top
    // 10 + 110 + 50 = 170, or 20 below it.
    EXPECT_EQ(TestUser::PlaceOf("cell4") - kMiddle, Vec2(60, -20));
    EXPECT_EQ(view->normalizedPosition(), Vec2(0, 1));

    // Pulls the content down past its top. The sideways part has no effect, since horizontal is
    // off, and the check after the spring back covers x as well.
    user.Drag(kMiddle, kMiddle + Vec2(30, -120));
    EXPECT_LT(content->anchoredPosition().y, -10);
    Advance(2);
    EXPECT_THAT(content->anchoredPosition(), IsNear(Vec2(), 0.11f));

    user.Drag(kMiddle, kMiddle + Vec2(0, 100));
    Advance(5);
    // The drag itself accounts for 100; the rest is coasting.
    EXPECT_GT(content->anchoredPosition().y, 200);
    // The turn is far longer than the way left, so it stops at the end: 1100 - 300 = 800, a
    // normalized y of 0.
    user.TurnWheel(kMiddle, {0, -100});
    EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f);
    EXPECT_NEAR(Script<float>("return last"), 0, 1e-4f);
    // Once the view rests, further frames must not call the listener.
    Script("last = nil");
    Step(5);
    Script("assert(last == nil)");
}

}  // namespace
