/*
 * Exercises the floating joystick of the HUD by touch and by keys. The fixture subscribes to the
 * movement events before a test begins: starts and ends are written as brackets into one string,
 * so a missing or doubled end shows at once, while the latest direction, angle and length are kept
 * beside a count of moves. Tests then press, drag, interrupt or release, and compare these records
 * with the widgets and the hero.
 */
#include "core/event_center.h"
#include "engine/widgets/groups.h"
#include "hud_test.h"
#include "support/test_user.h"

namespace {

class Joystick : public HudTest {
protected:
    static constexpr Vec2 kPress{300, 400};

    Joystick() {
        Service<EventCenter>().startMove.Add([this] { edges += "("; });
        Service<EventCenter>().endMove.Add([this] { edges += ")"; });
        Service<EventCenter>().moveAction.Add([this](Vec2 to, float turn, float length) {
            last = {to, turn, length};
            ++moves;
        });
    }

    // The brackets are cleared first, so a test sees just those of this drive. A drag of 100 is
    // long enough to steer.
    void Drive() {
        edges.clear();
        user.Press(kPress);
        user.MoveTo(kPress + Vec2(100, 0));
    }

    TestUser user{*this, 0};
    Handle<RectTransform> base = Part<RectTransform>("stick/base");
    Handle<RectTransform> thumb = Part<RectTransform>("stick/base/thumb");
    std::string edges;
    int moves = 0;
    struct {
        Vec2 direction;
        float angle = 0;
        float length = 0;
    } last;
};

TEST_F(Joystick, FloatsToThePressAndSteersTheHero) {
    const Vec2 home = base->anchoredPosition();
    user.Press(kPress);
    EXPECT_THAT(OnScreen(base), IsNear(kPress, 0.1f));
    user.MoveTo(kPress + Vec2(12, 0));
    // At 12 units a start and an end have been told but no move, and the thumb rests. The first
    // case below steers with 15.
    EXPECT_EQ(edges, "()");
    EXPECT_EQ(thumb->anchoredPosition(), Vec2());
    EXPECT_EQ(moves, 0);

    // Angles run anticlockwise from up: left is 90, down 180 and right 270. The thumb stops 50
    // from the centre, so a drag of 400 moves it by 50 and reports a length of 350.
    const struct {
        Vec2 drag;
        float thumb, angle, length;
    } cases[] = {{{0, 15}, 15, 0, 15}, {{-30, 0}, 30, 90, 30}, {{0, -40}, 40, 180, 40}, {{400, 0}, 50, 270, 350}};
    for (const auto& expected : cases) {
        user.MoveTo(kPress + expected.drag);
        EXPECT_THAT(last.direction, IsNear(Normalized(expected.drag), 1e-5f));
        EXPECT_THAT(thumb->anchoredPosition(), IsNear(last.direction * expected.thumb, 1e-3f));
        EXPECT_NEAR(last.angle, expected.angle, 0.01);
        EXPECT_EQ(last.length, expected.length);
    }
    Step(50);
    // The four drags gave one move each, and so did the 50 frames with the finger held still.
    EXPECT_EQ(moves, 54);
    EXPECT_GT(hero->GetPos().x, 1);
    EXPECT_FLOAT_EQ(Part<FadeGroup>("stick/base")->alpha(), 0.3f);

    user.Release();
    // Nine frames are enough for the base to return home, while its fading has gone just from 0.3
    // to 0.4.
    Step(9);
    EXPECT_EQ(edges, "()()");
    EXPECT_EQ(base->anchoredPosition(), home);
    EXPECT_NEAR(Part<FadeGroup>("stick/base")->alpha(), 0.4f, 1e-4);
}

TEST_F(Joystick, EveryWayOutOfADriveEndsItOnce) {
    // Destroying the view has to come last, because the other ways need it alive.
    const std::function<void()> waysOut[] = {
        [&] { Script("EventCenter.InitMove()"); },
        [&] {
            GlobalManager::SetPause(true);
            // The finger moves while the game is paused, which must not carry the drive on once
            // the pause is lifted.
            user.MoveTo(kPress + Vec2(90, 0));
            GlobalManager::SetPause(false);
        },
        [&] {
            view->SetActive(false);
            view->SetActive(true);
        },
        [&] { view->Destroy(); },
    };
    for (const auto& wayOut : waysOut) {
        Drive();
        wayOut();
        // Neither the later move nor the release may steer again or send a second end.
        const int before = moves;
        user.MoveTo(kPress + Vec2(0, 100));
        EXPECT_EQ(edges, "()");
        user.Release();
        EXPECT_EQ(edges, "()");
        EXPECT_EQ(moves, before);
    }
    // The destroyed view must have taken its handler back, or scripts would call into an object
    // that is gone.
    EXPECT_FALSE(Service<EventCenter>().InitMove);
}

TEST_F(Joystick, ASceneLoadInTheMiddleOfADriveIsSafe) {
    // The end of the drive must be told while the hero still has its battle data. A floating
    // number is shown as well, so the load also meets one in progress.
    Script(R"(EventCenter.endMove:Add(function() assert(hero.battleData) end)
              FloatDamage.using_new_float_txt = true
              FloatDamage.instance:Show("hurt", nil, hero, "1"))");
    Drive();
    // The scene source is replaced by one that does nothing, so no scene data is needed.
    App::sceneSource() = [](const std::string&) { return Action([] {}); };
    App::LoadScene("empty");
    Step(3);
    EXPECT_FALSE(view);
    EXPECT_EQ(edges, "()");
}

TEST_F(Joystick, TheKeysDriveToo) {
    // Letters and arrows can be mixed. Right and up together give a direction of length 1 at 315
    // degrees, not one of length 1.41.
    user.HoldKey("D");
    user.HoldKey("Up");
    EXPECT_THAT(last.direction, IsNear(Normalized(Vec2(1, 1)), 1e-5f));
    EXPECT_NEAR(last.angle, 315, 0.01);
    user.ReleaseKey("D");
    user.ReleaseKey("Up");
    EXPECT_EQ(edges, "()");
}

TEST_F(Joystick, LeavesThePauseButtonItsClicks) {
    // A click on the button inside the joystick's view must reach the button and not be swallowed
    // as a press on the stick.
    lua().globals().Set("view", view);
    Script("view.transform:Find('pause'):Get('Button').onClick:Add(function() Clicked = true end)");
    user.Click(OnScreen(Part<Transform>("pause")));
    Script("assert(Clicked)");
}

}  // namespace
