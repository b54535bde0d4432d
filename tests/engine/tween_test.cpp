/*
 * Checks the easing curves and the tweens that move a transform over time. A tween is set up
 * through chained calls and advances as the test steps its frames, so the expected places follow
 * from the time that has passed. Callbacks record or refuse calls, which shows when a tween
 * completes and when it ends without completing.
 */
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "support/game_test.h"

namespace {

class TweenTest : public GameTest {
protected:
    Handle<Transform> node = SceneObject::New("node")->transform();
};

TEST(Eases, MatchKnownValuesAndAreContinuousAtTheirEnds) {
    // Unset acts as a quadratic ease out: 1 - 0.75 * 0.75 = 0.4375.
    const std::pair<Ease, float> atAQuarter[] = {
        {Ease::Unset, 0.4375f},     {Ease::InSine, 0.07612f},      {Ease::InOutCubic, 0.0625f},
        {Ease::OutQuart, 0.68359f}, {Ease::OutExpo, 0.82322f},     {Ease::InCirc, 0.03175f},
        {Ease::InBack, -0.06414f},  {Ease::OutElastic, 0.91161f},  {Ease::OutBounce, 0.47266f},
        {Ease::Flash, 0.75f},       {Ease::InOutBack, -0.099682f},
    };
    for (const auto& [ease, value] : atAQuarter) EXPECT_NEAR(Eased(ease, 0.25f), value, 1e-4) << NameOf(ease);
    for (const EnumName& ease : EnumNames(Ease{})) {
        // Samples lie just inside the ends, where a jump would show. The tolerance leaves room for
        // steep curves: a circular ease still lacks about sqrt(2e-5) = 0.0045 there.
        EXPECT_NEAR(Eased(Ease(ease.value), 1e-5f), 0, 0.01) << ease.name;
        EXPECT_NEAR(Eased(Ease(ease.value), 1 - 1e-5f), 1, 0.01) << ease.name;
    }
}

TEST_F(TweenTest, LoopsRestartGoBackOrAddUp) {
    const std::pair<LoopType, std::vector<float>> cases[] = {
        {LoopType::Restart, {3, 2, 1, 4}}, {LoopType::Yoyo, {3, 2, 1, 4}}, {LoopType::Incremental, {3, 6, 9, 12}}};
    for (const auto& [type, expected] : cases) {
        // A tween starts from where its target stands, and the case before has left node away from
        // zero.
        node->SetPosition(kZero);
        Tweens::MoveAxis(node, 0, 4, 1)->SetEase(Ease::Linear)->SetLoops(3, type);
        for (const float x : expected) {
            // Samples fall at 0.75, 1.5, 2.25 and 3 seconds. At 1.5 the second loop is half done:
            // Restart is at 2, Yoyo is back from 4 to 2, and Incremental is at 4 + 2 = 6.
            Step(1, 0.75);
            EXPECT_FLOAT_EQ(node->position().x, x) << NameOf(type);
        }
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, SequenceStartsEachTweenFromWhereTheLastLeftOff) {
    std::string calls;
    Tweens::NewSequence()
        ->Append(Tweens::MoveAxis(node, 1, 4, 1)->SetEase(Ease::Linear))
        ->AppendCallback([&] { calls += "top "; })
        ->Append(Tweens::MoveAxis(node, 1, 0, 1)->SetEase(Ease::Linear))
        ->SetLoops(2, LoopType::Restart)
        ->OnComplete([&] { calls += "end"; });
    // At 1.5 seconds the second tween is halfway from 4 to 0. Had it noted its start when it was
    // built, with y at 0, it would not move at all. The last step runs past the end at 4 seconds.
    for (const float y : {3.0f, 2.0f, 1.0f, 4.0f, 1.0f, 0.0f}) {
        Step(1, 0.75);
        EXPECT_FLOAT_EQ(node->position().y, y);
    }
    EXPECT_EQ(calls, "top top end");
}

TEST_F(TweenTest, ShakeEndsWhereItBegan) {
    node->SetPosition({5, 5, 5});
    Tweens::ShakePosition(node, 0.5f, 10, 100, 360);
    Step(3);
    EXPECT_GT(Distance(node->position(), {5, 5, 5}), 0.1f);
    Advance(0.5);
    EXPECT_THAT(node->position(), IsNear({5, 5, 5}));
}

TEST_F(TweenTest, EndsWithItsTargetWithAFailingCallbackOrByKillingItself) {
    const auto never = [] { FAIL(); };
    const auto other = SceneObject::New("other")->transform();
    Tweens::Move(other, kUp, 1)->OnComplete(never);
    // The failure ends the tween, so it is reported once although two seconds follow.
    Tweens::Move(node, kUp, 1)->OnUpdate([] { throw Error("failed"); })->OnComplete(never);
    // With no length it would complete in its first update, so a kill from inside OnUpdate still
    // has to hold back OnComplete.
    Tweens::Move(node, kUp, 0)->SetId("self")->OnUpdate([] { Tweens::Kill("self"); })->OnComplete(never);
    other->sceneObject()->Destroy();
    Advance(2);
    EXPECT_THAT(TakeErrors(), ElementsAre("failed"));
}

}  // namespace
