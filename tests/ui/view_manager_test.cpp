/*
 * Tests how views are shown, hidden, cleared and ordered in two layers, mostly through the script
 * interface. The fixture creates small panels with a script class each, and these classes write
 * the callbacks they receive into one list. Tests run short script steps, let frames pass because
 * the mask, the focus and the freeing of assets follow later, and then compare the layers'
 * contents or the list. Further tests cover canvas orders, which need script functions installed
 * first, and the wiring of a component's fields and buttons by name.
 */
#include "engine/scene/clock.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "resources/manager.h"
#include "ui/view_test.h"
#include "ui/views/isolate_canvas.h"

using namespace UI::UIManager;

namespace {

// An image of 200 by 200 in the middle can be clicked and leaves the corners of the screen to the
// mask.
constexpr char kPanel[] = R"({"rect": {"sizeDelta": [200, 200]}, "components": [{"kind": "Image"}]})";

/// Views whose scripts write what they hear into one list.
class ViewManagerTest : public ViewTest {
protected:
    // Plain gets a panel but no script, which lets tests tell a view without a script from one
    // whose script fails.
    ViewManagerTest() {
        Content content{{"assets/View/Plain.json", kPanel}};
        for (const std::string name : {"A", "B", "C", "WaitingView", "MessageView", "FloatView", "FloatItemView"}) {
            content["assets/View/" + name + ".json"] = kPanel;
            content["scripts/View/" + name + ".lua"] = fmt::format("{0} = Class('{0}')", name);
        }
        Supply(content);
        // Class reads the listen list when a view's script is loaded. A test must therefore fill
        // the list before it first shows the view, and later changes do not touch classes that
        // exist already.
        Script(R"(
            heard, listen = {}, {}
            function Hear(...) heard[#heard + 1] = table.concat({...}, ".") end
            function Class(name)
                local class = {Set = function(self, ...) set = {...} end}
                for _, call in ipairs(listen) do class[call] = function() Hear(name, call) end end
                function class.new() return setmetatable({}, {__index = class}) end
                return class
            end)");
    }

    /// Both layers, once the mask has been moved.
    std::string Layers() {
        // The names run from back to front, and hidden views stand in parentheses.
        Step(3);
        return Names(views().uiRoot) + " | " + Names(views().uiTop);
    }

    // A view without a canvas of its own counts as 0, the same as an unset order.
    static int OrderOf(Handle<SceneObject> view) { return view->Get<Canvas>() ? view->Get<Canvas>()->sortingOrder : 0; }

    // From here on, views can get canvases of their own. The functions must exist before
    // SetupLuaFuncs is called, as it fails without LuaUIManager. A name missing from special has
    // the order 0, and one missing from needs asks for no canvas.
    void SwitchCanvasesOn() {
        Script(R"(
            special, needs = {}, {}
            Const = {GetEnableUIFxIolsateOrder = function() return true end}
            LuaUIManager = {
                GetSpecialViewOrder = function(name) return special[name] or 0 end,
                IsNeedIsolateCanvas = function(name) return needs[name] end,
                DynamicRegisterIsolateCanvas = function(name) Hear("register", name) end}
            M.SetupLuaFuncs())");
    }
};

TEST_F(ViewManagerTest, ShowsReusesHidesAndClears) {
    // Each step builds on the one before it. A second B appears when the last argument of Show is
    // false, and hiding by name hides both, while clearing removes just one of them in this layer.
    // Later A stands in both layers, and GetView gives the one below. With true as second
    // argument, Show removes the other views of its layer.
    const std::pair<const char*, const char*> steps[] = {
        {"a = M.Show('A') M.Show('B')", "A mask B | "},
        {"assert(M.Show('A') == a)", "B mask A | "},
        {"assert(M.Show('B', false, false, false) ~= M.GetView('B'))", "B mask A B | "},
        {"M.Hide('B')", "(B) mask A (B) | "},
        {"M.Clear('B') M.ShowOnTop('A') assert(M.GetView('A') == a)", "A (B) | mask A"},
        {"M.ShowOnTop('C') M.Hide('C') assert(M.TopViewNum() == 1 and M.TopViewNum(false) == 2)", "A (B) | mask A (C)"},
        {"M.Show('A', true)", "A | mask A"},
        {"M.Clear('A') assert(M.GetView('A') == nil) assert(M.Show('A') ~= a)", "mask A | "},
        {"M.Show('B') M.SetViewSibling(M.GetView('B').transform, true)", "B mask A | "},
        {"M.Hide()", "(B) (A) | "},
        {"M.Show('B', true, true, false)", "mask B | "},
        {"M.Clear()", " | "},
    };
    for (const auto& [script, layers] : steps) {
        Script(script);
        EXPECT_EQ(Layers(), layers) << script;
    }
    // The mask survives a complete clearing and waits below the creation root for the next view.
    EXPECT_EQ(Names(views().uiCreateRoot->transform()), "mask");
}

TEST_F(ViewManagerTest, BindsTheScriptOnceAndBeforeTheViewWakes) {
    Script("listen = {'_Init', '_Awake', '_OnEnable', 'OnPointerClick', 'OnDrag'} M.Preload('A')");
    // Preloading creates the object but runs none of its script, so the list is still empty.
    EXPECT_EQ(Heard(), "");
    const Handle<SceneObject> staged = views().uiCreateRoot->transform()->Find("A")->sceneObject();
    // Showing takes the prepared object instead of creating another.
    EXPECT_EQ(Show("A"), staged);
    // This shows A once more, and the expected list below still has its three callbacks a single
    // time.
    Script("M.Show('A') assert(M.GetViewLua('A').sceneObject == M.GetView('A')) assert(M.GetViewLua(nil) == nil)");
    Show("B");
    EXPECT_EQ(Heard(), "A._Init A._Awake A._OnEnable B._Init B._Awake B._OnEnable");

    user.Click("B");
    EXPECT_EQ(Heard(), "B.OnPointerClick");
    // Closed input keeps clicks from the scripts, while the view itself stays as it is.
    SetInputOpen(false);
    user.Click("B");
    EXPECT_EQ(Heard(), "");
    SetInputOpen(true);
    // A drag that starts and ends on the view must not be reported as a click too.
    user.Drag(kMiddle, kMiddle + Vec2(300, 0), 1);
    EXPECT_EQ(Heard(), "B.OnDrag");
}

TEST_F(ViewManagerTest, AViewIsShownWhateverIsWrongWithItsScript) {
    EXPECT_TRUE(Show("Plain"));
    EXPECT_TRUE(Logged("该页面没有lua脚本:Plain"));
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // Replacing Class works because the script of A has not been loaded yet. The next case uses B
    // for the same reason.
    Script("Class = function() return {} end");
    EXPECT_TRUE(Show("A")->activeInHierarchy());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"new\"")));
    Script("Class = function() require('absent') end");
    EXPECT_TRUE(Show("B")->activeInHierarchy());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("absent")));

    // A view without data is not created at all, and that does count as an error.
    EXPECT_FALSE(Show("Nowhere"));
    EXPECT_THAT(TakeErrors(), testing::Not(IsEmpty()));
    // Too few and too many arguments must both fail in the script, where the caller can see it,
    // and not be ignored.
    for (const char* call :
         {"M.Show()", "M.Show('A', true, true, true, true)", "M.Preload('A', 1)", "M.SetInputOpen()"}) {
        EXPECT_NE(ScriptError(call), "") << call;
    }
    Init(nullptr);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith("初始化UIManager异常，uiBaseTrans为空")));
}

TEST_F(ViewManagerTest, TheMaskTakesClicksForTheTopmostMaskedView) {
    Script("listen = {'OnMaskClick', 'OnPointerClick'} M.Show('A') M.Show('B')");
    // A is moved clear of B, so that a click on it meets nothing but the mask in front.
    GetView("A")->rectTransform()->SetAnchoredPosition({0, 300});
    // A mask that cannot be seen must still catch clicks.
    ChangeMaskAlpha(0);
    Step(2);
    user.Click("A");
    user.Click("B");
    EXPECT_EQ(Heard(), "B.OnMaskClick B.OnPointerClick");

    // The mask is now right behind Plain, which has no script, so the click on A ends there
    // unheard.
    ShowOnTop("Plain");
    Step(2);
    user.Click("A");
    EXPECT_EQ(Heard(), "");
    ResetMaskAlpha();
    EXPECT_EQ(views().mask->Get<Image>()->color(), kBlack.WithAlpha(180 / 255.0f));
}

// A burst is whatever happens before the frames pass: B and A are shown together, and A alone
// hears of the focus.
TEST_F(ViewManagerTest, TheFocusMovesOnceForEachBurst) {
    Script("listen = {'_OnBlur', '_OnForce'} M.ViewChangeAction = Hear");
    // The view losing the focus hears of it first, then the one gaining it, and then the general
    // action with the new name. WaitingView and a view shown with false leave the focus alone. C
    // has an empty listen list, so just the general action tells of it.
    const std::pair<const char*, const char*> steps[] = {
        {"M.Show('B') M.Show('A')", "A._OnForce A"},
        {"M.Hide('A')", "A._OnBlur B._OnForce B"},
        {"M.ShowOnTop('A', false)", ""},
        {"M.Show('WaitingView')", ""},
        {"listen = {} M.ShowOnTop('C')", "B._OnBlur C"},
        {"M.Clear('C')", "B._OnForce B"},
    };
    for (const auto& [script, heard] : steps) {
        Script(script);
        Step(3);
        EXPECT_EQ(Heard(), heard) << script;
    }
    EXPECT_EQ(Layers(), "B (A) mask WaitingView | A");

    // An error in the blur callback is reported and ends the change there, so B remains the last
    // opened view.
    Script("B._OnBlur = function() error('broken') end M.Show('Plain')");
    Step(3);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
    EXPECT_EQ(views().LastOpenViewName, "B");
}

TEST_F(ViewManagerTest, AChangeOfViewsFreesTheAssetsThatNobodyHolds) {
    // One encoded picture serves four names, so the assets differ just in who refers to them.
    const std::string picture = Texture().EncodePng();
    Supply(Shipped({"shaders/emojiText.json"}));
    Supply({{"assets/held.png", picture},
            {"assets/loose.png", picture},
            {"assets/named.png", picture},
            {"assets/painted.png", picture},
            {"assets/paint.json",
             R"({"kind": "Material", "shader": "shaders/emojiText", "properties": {"_EmojiTex": "painted"}})"},
            {"assets/poster.json", R"({"rect": {}, "components": [{"kind": "Image", "sprite": "named"}]})"}});
    const auto texture = [](const char* name) { return Res::Manager::Load<Texture>(name); };
    // This reference lasts to the end of the test and must keep the texture below the sprite
    // alive.
    const Ref<Sprite> held = Res::Manager::Load<Sprite>("held");
    // The results are dropped at once. The template still keeps the sprite it names, while the
    // material has no holder left and goes together with its texture.
    ASSERT_TRUE(Res::Manager::Load<Material>("paint") && Res::Manager::LoadTemplate("poster", nullptr, false));

    // A change is lost when the picture is decoded anew.
    const std::pair<const char*, bool> pictures[] = {
        {"held", true}, {"loose", false}, {"named", true}, {"painted", false}};
    for (const auto& [name, kept] : pictures) texture(name)->wrap = TextureWrap::Repeat;
    // Showing any view is the change that triggers the freeing, which then needs some frames.
    Show("Plain");
    Step(3);
    for (const auto& [name, kept] : pictures) EXPECT_EQ(texture(name)->wrap == TextureWrap::Repeat, kept) << name;
}

TEST_F(ViewManagerTest, StockViewsAreGivenTheirArguments) {
    // The global set holds the arguments of the latest Set call. Omitted ones must arrive as
    // defaults: a confirming label, no callback and an empty second label. The icon view passes
    // its callback on in position 4 and the extra text in position 8.
    Script(R"(
        M.ShowMessageView("title", "body")
        assert(table.concat(set, ",", 1, 3) == "title,body,确定" and set[4] == nil and set[5] == "" and set[6] == nil)
        local first = M.GetView("MessageView")
        M.ShowConfirmMessageView("t", "b", "ok", print, "no", Hear)
        assert(set[4] == print and set[5] == "no" and set[6] == Hear and M.GetView("MessageView") ~= first)
        M.ShowConfirmIconView("t", "b", nil, "x3", "ok", Hear)
        set[4]("pressed")
        assert(set[3] == "ok" and set[8] == "x3")
        M.ShowFloatMessage("one") M.ShowFloatMessage("two") M.ShowFloatMessage("three", true)
        assert(set[1] == "three"))");
    EXPECT_EQ(Heard(), "pressed");
    // Two message views were made one after the other and the newer remains. Three float messages
    // leave two views, since the last one was sent with true.
    EXPECT_EQ(Layers(), " | mask MessageView FloatView FloatView");
    // The error must reach the script that called, not just the log.
    EXPECT_THAT(ScriptError("FloatView.Set = nil M.ShowFloatMessage('four')"), HasSubstr("\"Set\""));
}

TEST_F(ViewManagerTest, APauseHidesTheFloatingItems) {
    const Handle<SceneObject> view = Show("FloatItemView");
    // Setting the field from a script has to act at once, with no frame in between.
    Script("GlobalManager.pause = true");
    EXPECT_FALSE(view->activeSelf());
}

TEST_F(ViewManagerTest, CanvasesAreOrderedByTheCounterOrByTheScripts) {
    // Before the script functions are installed, no view gets an order.
    EXPECT_EQ(OrderOf(Show("WaitingView", false, false)), 0);
    SwitchCanvasesOn();
    // B asks for a canvas of its own and C has a fixed order, while A asks for nothing and gets
    // one because it is shown with the mask.
    Script("needs.B = true special.C = 500 listen = {'OnMaskClick', 'OnPointerClick'}");
    EXPECT_EQ(OrderOf(Show("A")), 101);
    EXPECT_EQ(OrderOf(Show("B", false, false)), 102);
    EXPECT_EQ(OrderOf(Show("Plain", false, false)), 0);
    Step(2);
    // The mask goes one below its view, which is 101.
    EXPECT_EQ(OrderOf(views().mask), 100);
    // Plain is shown last but has the order 0, so B with 102 gets the click in the middle. The
    // corner is outside the panels and belongs to the mask, which answers for A.
    user.Click(kMiddle);
    user.Click(Vec2(10, 10));
    EXPECT_EQ(Heard(), "register.A B.OnPointerClick A.OnMaskClick");

    // A fixed order is used as it is, and the mask follows to 499.
    EXPECT_EQ(OrderOf(Show("C")), 500);
    Step(2);
    EXPECT_EQ(OrderOf(views().mask), 499);
    EXPECT_EQ(GetIsolateCanvasOrder("C"), 0);
    // The counter goes on from B's 102, so the fixed 500 has not moved it.
    EXPECT_EQ(IncreaseGlobalOrder(), 103);
    EXPECT_NE(ScriptError("LuaUIManager = nil M.SetupLuaFuncs()"), "");
}

TEST_F(ViewManagerTest, TheCounterStartsOverWhenItHasRunOut) {
    SwitchCanvasesOn();
    Script("needs.A = true EventCenter.ResetAllIsolateCanvasOrder = function() Hear('reset') end");
    // When the counter starts over, existing orders are lowered: 30001 falls by 100, 15100 falls
    // by 99 to 15001, and 15099 is left alone.
    for (const auto [before, after] : {std::pair(30001, 29901), {15099, 15099}, {15100, 15001}}) {
        SetupIsolateCanvas(views().mask, before, true);
        // This brings the counter to 30000, so the next view runs past the end. The same results
        // in each round show that the counter really began anew.
        EXPECT_EQ(IncreaseGlobalOrderWithSpecialValue(30000 - 99), 30000);
        EXPECT_EQ(OrderOf(Show("A")), 30002);
        EXPECT_EQ(Heard(), "reset");
        EXPECT_EQ(OrderOf(views().mask), after);
    }
}

TEST_F(ViewManagerTest, AnOrderSetBelowAHiddenParentIsSetAgainInRealTime) {
    const Handle<SceneObject> view = Show("A", false, false);
    const Handle<SceneObject> doomed = Show("B", false, false);
    // Under an inactive parent the order cannot take effect yet, so it is kept and tried again
    // later.
    views().uiRoot->sceneObject()->SetActive(false);
    SetupIsolateCanvas(view, 7, true);
    SetupIsolateCanvas(doomed, 8, true);
    // A view destroyed while its order is waiting must not disturb the others.
    doomed->Destroy();
    // The 1 is a marker: it shows whether and when the waiting 7 is written.
    view->Get<Canvas>()->sortingOrder = 1;
    // The waiting goes by real time, so a stopped game clock must not hold it up.
    Time::SetScale(0);
    Advance(1.5);
    EXPECT_EQ(OrderOf(view), 1);
    views().uiRoot->sceneObject()->SetActive(true);
    Advance(1);
    EXPECT_EQ(OrderOf(view), 7);
    // Once written, the order is left alone, and a later change by hand has to last.
    view->Get<Canvas>()->sortingOrder = 1;
    Advance(2);
    EXPECT_EQ(OrderOf(view), 1);
}

}  // namespace

// A component with fields and methods known by name, which the wiring looks up. The methods add to
// one string, so a click that calls too much, too little or in the wrong order shows.
struct ShopPage final : Component {
    static void Describe(Description<ShopPage>& d) {
        d.Field("icon", &ShopPage::icon).Field("row", &ShopPage::row).Field("preset", &ShopPage::preset);
        d.Method("OnBuyBtn", [](ShopPage& page) { page.calls += "buy "; })
            .Method("OnCloseBtn", [](ShopPage& page) { page.calls += "close "; })
            .Method("Sell", [](ShopPage& page) { page.calls += "sell "; });
    }

    Handle<Image> icon;
    Handle<SceneObject> row;
    Handle<SceneObject> preset;
    std::string calls;
};

TEST_F(ViewTest, AViewsComponentIsWiredByName) {
    RegisterKinds<ShopPage>();
    // The text ends with a comma, so another child must follow it in the list.
    const auto button = [](std::string_view name, int y, std::string_view more = "") {
        return fmt::format(R"({{"name": "{}", "rect": {{"anchoredPosition": [0, {}]}},
                               "components": [{{"kind": "Image"}}, {{"kind": "Button"{}}}]}},)",
                           name, y, more);
    };
    Supply(
        {{"assets/View/Shop.json",
          R"({"rect": {}, "components": [{"kind": "ShopPage", "preset": "/Icon"}, {"kind": "ScrollView"}], "children": [)" +
              button("nClose", 0) + button("BuyBtn", 100, R"(, "onClick": [{"target": "/", "method": "Sell"}])") +
              button("BUY", 200) + button("closebtn", 300) + button("Close", 400) + R"(
                 {"name": "Icon"}, {"name": "ICON", "active": false, "rect": {}, "components": [{"kind": "Image"}]},
                 {"name": "icon", "active": false, "rect": {}, "components": [{"kind": "Image"}]},
                 {"name": "Row"}, {"name": "ROW"}, {"name": "preset"}, {"name": "preset"}, {"name": "content", "rect": {}}]})"}});
    // Showing the view five times must not wire the buttons again or repeat the errors about
    // doubled names.
    for (int i = 0; i < 5; ++i) Show("Shop");
    const ShopPage& page = *GetView("Shop")->Get<ShopPage>();
    EXPECT_THAT(TakeErrors(), ElementsAre("ShopPage:该脚本中的字段:icon 有重复", "ShopPage:该脚本中的字段:row 有重复"));
    // Names match whatever their case. Of several matches the second is used for both fields: ICON
    // among three, and ROW among two.
    EXPECT_EQ(page.icon->name(), "ICON");
    EXPECT_EQ(page.row->name, "ROW");
    // A field already set in the data keeps its value, and the two children called preset cause no
    // error.
    EXPECT_EQ(page.preset->name, "Icon");
    // The ScrollView's field stays empty, although a child is called content.
    EXPECT_FALSE(GetView("Shop")->Get<ScrollView>()->content);

    Step(2);
    for (const char* name : {"nClose", "BuyBtn", "BUY", "closebtn", "Close"}) user.Click(name);
    // Five clicks make three calls. The first comes from the handler listed in the data of BuyBtn,
    // and nClose matches no method.
    EXPECT_EQ(page.calls, "sell buy close ");
}
