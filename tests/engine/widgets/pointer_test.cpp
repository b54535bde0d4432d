/*
 * Checks which widget a pointer reaches and which events it is sent. The Ear types append a word
 * for each event, and Take returns and clears them, so an expected text also fixes the order of
 * events. NameAt asks for the hit widget directly, without a press. Most tests place boxes around
 * the middle of the screen and let one or more simulated fingers act on them.
 */
#include "engine/widgets/button.h"
#include "engine/widgets/debug_gui.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_dispatcher.h"
#include "engine/widgets/screen_points.h"
#include "widget_test.h"

namespace {

struct Ear : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
    void OnPointerDown(Ref<PointerEvent>) override { heard += "down "; }
    void OnPointerUp(Ref<PointerEvent>) override { heard += "up "; }
    void OnPointerClick(Ref<PointerEvent>) override { heard += "click "; }
    std::string Take() { return std::exchange(heard, ""); }

    std::string heard;
};

struct DragEar final : Ear, DragHandler {
    void OnBeginDrag(Ref<PointerEvent>) override { heard += "begin "; }
    // Writes the movement since the last event, not since the press, so two moves of 20 read "20
    // 20".
    void OnDrag(Ref<PointerEvent> event) override { heard += fmt::format("{} ", event->delta.x); }
    void OnEndDrag(Ref<PointerEvent>) override { heard += "end "; }
};

struct HoverEar final : Ear, PointerHoverHandler {
    void OnPointerEnter(Ref<PointerEvent>) override { heard += "enter "; }
    void OnPointerExit(Ref<PointerEvent>) override { heard += "exit "; }
};

class Pointers : public WidgetTest {
protected:
    // Takes an offset from the middle of the screen. An empty name means that nothing was hit.
    static std::string NameAt(Vec2 offset) {
        const Handle<SceneObject> hit = WidgetAt(kMiddle + offset).object;
        return hit ? hit->name : "";
    }
};

TEST_F(Pointers, EventsRiseToTheNearestHandlerAndADragTakesThePressAway) {
    const Handle<SceneObject> panel = ShowBox("panel", {}, {600, 600});
    const Handle<SceneObject> button = ShowBox("button", {}, {200, 200}, "", panel);
    ShowBox("label", {}, {50, 50}, "", button);
    const Handle<DragEar> outer = panel->Add<DragEar>();
    const Handle<Ear> inner = button->Add<Ear>();

    // The label lies in front but handles nothing, so the press rises to the button. A move of 9
    // is too short to become a drag, and the click stays.
    user.Drag(kMiddle, kMiddle + Vec2(9, 0));
    EXPECT_EQ(inner->Take(), "down up click ");
    // Here the move does become a drag. The panel takes it, as the nearest that handles drags, and
    // the button gets its release but no click. The first 20 are not lost: begin and the first
    // drag come from the same move.
    user.Drag(kMiddle, kMiddle + Vec2(40, 0), 2);
    EXPECT_EQ(inner->Take(), "down up ");
    EXPECT_EQ(outer->Take(), "begin 20 20 end ");

    // With nobody left to take the drag, the click fails for another reason: the release at 150
    // lies outside the button, which reaches to 100.
    outer->SetEnabled(false);
    user.Drag(kMiddle, kMiddle + Vec2(150, 0));
    EXPECT_EQ(inner->Take(), "down up ");
}

TEST_F(Pointers, FingersAreSeparateAndHoverFollowsEach) {
    const Handle<DragEar> stick = ShowBox("stick", {-200, 0}, {200, 200})->Add<DragEar>();
    const Handle<HoverEar> fire = ShowBox("fire", {200, 0}, {200, 200})->Add<HoverEar>();
    TestUser thumb(*this, 0);
    thumb.Press(TestUser::PlaceOf("stick"));
    TestUser(*this, 1).Click("fire");
    // The second finger has come and gone, yet the pointer as a whole is still held and its
    // position is that of the first finger.
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), TestUser::PlaceOf("stick"));
    // Ends 150 away, outside the stick, which goes on getting the drag because the press began on
    // it.
    thumb.MoveTo(TestUser::PlaceOf("stick") + Vec2(150, 0));
    thumb.Release();
    // A finger hovers only while it touches, so it enters with the press and exits after the
    // click.
    EXPECT_EQ(fire->Take(), "enter down up click exit ");
    EXPECT_EQ(stick->Take(), "down begin 150 up end ");
}

TEST_F(Pointers, NothingStaysHeldWhenInputIsSwitchedOffOrLost) {
    const Handle<DragEar> stick = ShowBox("stick", {}, {200, 200})->Add<DragEar>();
    const Handle<PointerDispatcher> dispatcher = ui->Get<PointerDispatcher>();
    user.Press(kMiddle);
    user.MoveTo(kMiddle + Vec2(20, 0));
    // Switching off has to send the missing "up end" by itself, since the release and the click
    // that follow no longer reach the stick.
    dispatcher->SetEnabled(false);
    user.Release();
    user.Click("stick");
    EXPECT_EQ(stick->Take(), "down begin 20 up end ");

    dispatcher->SetEnabled(true);
    user.Press(kMiddle);
    // Ends the press without a click although the pointer is still over the stick. The real
    // release afterwards must not add a second "up".
    Input::ReleaseAll();
    user.Release();
    EXPECT_EQ(stick->Take(), "down up ");
    EXPECT_FALSE(Input::AnyHeld());
}

TEST_F(Pointers, AHandlerMayFailOrDestroyAnything) {
    const Handle<Button> button = ShowBox("button", {}, {100, 100}, R"({"kind": "Button"})")->Get<Button>();
    button->onClick = [] { throw Error("broken"); };
    user.Click("button");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));

    const Handle<SceneObject> fleeting = ShowBox("fleeting", {}, {100, 100});
    fleeting->Add<DragEar>();
    user.Press(kMiddle);
    // The widget goes between press and release, so the move and the release have to cope with a
    // target that no longer exists.
    fleeting->Destroy();
    user.MoveTo(kMiddle + Vec2(20, 0));
    user.Release();

    // The handler takes away the dispatcher that is calling it, together with the whole canvas, so
    // nothing after the call may rely on either.
    button->onClick = [&] {
        ui->Get<PointerDispatcher>()->SetEnabled(false);
        ui->Destroy();
    };
    user.Click("button");
    EXPECT_FALSE(ui);
}

TEST_F(Pointers, TheFrontmostWidgetIsHitUnlessSomethingLetsThePointerThrough) {
    const Handle<SceneObject> back = ShowBox("back", {}, {400, 400});
    const Handle<SceneObject> front = ShowBox("front", {}, {100, 100}, R"({"kind": "FadeGroup", "alpha": 0})");
    const Handle<SceneObject> wide = ShowBox("wide", {}, {300, 20}, "", front);
    // Being wholly faded does not stop a widget from being hit. At 40 above the middle the wide
    // box, 20 high, is out of reach.
    EXPECT_EQ(NameAt({0, 40}), "front");
    EXPECT_EQ(NameAt({120, 0}), "wide");
    // The clip cuts wide at 50 from the middle, for hits as well as for drawing, so back shows
    // through at 120.
    front->Add<ClipRect>();
    EXPECT_EQ(NameAt({120, 0}), "back");
    wide->Get<Image>()->raycastTarget = false;
    EXPECT_EQ(NameAt({}), "front");

    const Handle<Canvas> own = back->Add<Canvas>();
    // The order counts for nothing until the canvas overrides sorting, so front still wins.
    own->sortingOrder = 5;
    EXPECT_EQ(NameAt({}), "front");
    own->SetOverrideSorting(true);
    EXPECT_EQ(NameAt({0, 150}), "") << "it has no raycaster";
    back->Add<Raycaster>();
    EXPECT_EQ(NameAt({}), "back");
    own->SetEnabled(false);
    EXPECT_EQ(NameAt({}), "front");

    const Handle<Image> image = front->Get<Image>();
    // The left pixel has an alpha of 20 / 255, about 0.08, which is under the threshold of 0.5,
    // and the right one is opaque. Nothing else answers at the left, because the canvas of back is
    // switched off.
    image->SetSprite(Sprite::Of(MakeRef<Texture>(2, 1, PixelFormat::Alpha, std::vector<uint8_t>{20, 255})));
    image->alphaHitThreshold = 0.5f;
    EXPECT_EQ(NameAt({-20, 0}), "");
    EXPECT_EQ(NameAt({20, 0}), "front");
    front->Get<FadeGroup>()->blocksRaycasts = false;
    EXPECT_EQ(NameAt({20, 0}), "");
}

TEST_F(Pointers, ACanvasCoversAnyScreenThroughAnyCamera) {
    const Handle<RectTransform> box = ShowBox("box", {100, -200}, {80, 40})->rectTransform();
    // Half the usual height makes the scale 0.5, so the canvas grows to 1500 by 1334 units. The
    // box then lies at 375 + 100 / 2 = 425 and 333.5 - 200 / 2 = 233.5 pixels.
    Screen::Resize(750, 667);
    for (const int mode : {0, 1, 2}) {
        const Handle<Camera> camera = mode ? UseCamera(mode == 1) : nullptr;
        Step();
        const Vec2 place = TestUser::PlaceOf("box");
        EXPECT_THAT(ui->rectTransform()->rect().size(), IsNear(Vec2(1500, 1334), 0.01f));
        EXPECT_THAT(place, IsNear(Vec2(425, 233.5f), 0.05f)) << mode;
        // At this scale 10 by 5 pixels are 20 by 10 units. The box covers 40 by 20 pixels, so 19
        // and 9 from its centre still hit and 21 misses.
        EXPECT_THAT(*ScreenToLocalPoint(box, place + Vec2(10, 5), camera), IsNear(Vec2(20, 10), 0.1f)) << mode;
        EXPECT_EQ(WidgetAt(place + Vec2(19, 9)).object, box->sceneObject()) << mode;
        EXPECT_FALSE(WidgetAt(place + Vec2(21, 0)).object) << mode;
    }

    // The canvas places itself before its camera. With the camera as its child, each move of one
    // would move the other.
    ui->Get<Canvas>()->worldCamera->transform()->SetParent(ui->transform());
    const Vec3 before = ui->transform()->position();
    Step(3);
    EXPECT_EQ(ui->transform()->position(), before) << "it does not chase a camera that it carries";
    EXPECT_THAT(TestUser::PlaceOf("box"), IsNear(Vec2(425, 233.5f), 0.05f));
}

TEST_F(Pointers, ADebugButtonTakesAClickFromTheWidgetsBeneath) {
    struct Panel final : Component {
        void Update() override { clicks += DebugGui::Button({0, 150, 50, 50}, "日志"); }
        int clicks = 0;
    };
    const Handle<Ear> beneath = ShowBox("all", {}, {750, 1334})->Add<Ear>();
    const Handle<Panel> panel = ui->Add<Panel>();
    // The call in Update is what puts the button on the screen, so a frame runs before the first
    // click.
    Step();
    user.Click(Vec2(25, 1334 - 175));
    EXPECT_EQ(beneath->Take(), "");
    // The press begins on the widget and merely ends over the button, so it must not count as a
    // click on it.
    user.Drag(kMiddle, {25, 1334 - 175});
    EXPECT_EQ(panel->clicks, 1);
}

}  // namespace
