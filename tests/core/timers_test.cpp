/*
 * Pins down the step in which timers fire, complete or vanish. Each test adds timers whose
 * callbacks append a letter to a shared string, then plays a number of steps and compares the
 * resulting trace. Reading a trace is therefore the way to see timing: a dot is a step without
 * calls, and letters without a dot between them may share a step.
 */
#include "core/timers/delays.h"
#include "core/timers/timer_mgr.h"
#include "engine/scene/clock.h"
#include "support/game_test.h"

namespace {

class TimerTest : public GameTest {
protected:
    /// One character for each step: what was called in it, or a dot.
    std::string Play(int steps, double length) {
        std::string trace;
        for (int i = 0; i < steps; ++i) {
            Step(1, length);
            trace += calls.empty() ? "." : std::exchange(calls, "");
        }
        return trace;
    }

    TimerMgr<>& timers = TimerMgr<>::Inst();
    std::string calls;
    const Action fire = [this] { calls += "f"; };
    const Action complete = [this] { calls += "c"; };
};

TEST_F(TimerTest, FiresAtMostOnceAStepAndCompletesAStepLate) {
    const struct {
        float interval;
        int repeat;
        double frame;
        const char* trace;
    } cases[] = {
        {0.5f, 3, 0.25, ".f.f.fc."}, {0, 1, 0.25, "fc......"}, {0.25f, 2, 0.625, "ffc....."}, {-1, 3, 0.1, "fffc...."}};
    for (const auto& c : cases) {
        EXPECT_EQ(timers.AddTimer(fire, complete, c.interval, c.repeat, true), 1) << "ids are reused";
        EXPECT_EQ(Play(8, c.frame), c.trace);
    }
}

TEST_F(TimerTest, RemovedTimerNeitherFiresNorCompletes) {
    timers.RemoveTimerById(timers.AddTimer(fire, complete, 0, 1, true));
    int self = 0;
    // The timer removes itself from inside its own callback, so neither a second call nor its
    // completion may follow.
    self = timers.AddTimer([&] { calls += timers.RemoveTimerById(self) ? "s" : "?"; }, complete, 0, 1, true);
    EXPECT_EQ(Play(3, 0.1), "s..");

    timers.AddTimer(fire, nullptr, 0, 0, true);
    timers.AddTimer(fire, nullptr, 0, 0, true);
    EXPECT_TRUE(timers.RemoveFirstTimerByCallback(fire));
    // The count is 2 although one of the two was removed just before, so it is not the number of
    // timers still running.
    EXPECT_EQ(timers.RemoveAllTimerByCallback(fire), 2);
    EXPECT_EQ(Play(1, 0.1), ".");
}

TEST_F(TimerTest, FailingOneShotEndsItsStepButDoesNotStarveTheRest) {
    timers.AddTimer([] { throw Error("failed"); }, complete, 0, 1, true);
    timers.AddTimer(fire, nullptr, 0, 0, true);
    // The failure ends the first step before the second timer has its turn. In the second step the
    // failed timer completes and the other fires; a repeat of 0 keeps it firing.
    EXPECT_EQ(Play(3, 0.1), ".cff");
    EXPECT_THAT(TakeErrors(), ElementsAre("failed"));
}

TEST_F(TimerTest, TypedTimerOnUnscaledTimeRunsThroughAPause) {
    Time::SetScale(0);
    const auto note = [this](bool value) { calls += value ? "t" : "f"; };
    TimerMgr<bool>::Inst().AddTimer(note, true, note, false, 0.5f, 1, false);
    timers.AddTimer(complete, nullptr, 0.5f, 1, true);
    // With the scale at 0 only the unscaled timer advances, firing after two steps of 0.25 and
    // completing in the third.
    EXPECT_EQ(Play(4, 0.25), ".tf.");
}

TEST_F(TimerTest, DelaysOfTheScripts) {
    AddGameMain();
    lua().globals().Set("fire", fire);
    lua().globals().Set("complete", complete);
    Script(R"(
        GameMain.instance:Run(Util.DelayCall(fire, 0.2))
        GameMain.instance:Run(Util.DelayCall(fire, 0.2)):Stop()
        Util.CountDownTimeToDo(0.3, complete)
        Util.CountDownTimeToDo(0.3, complete):Kill()
    )");
    const auto effect = SceneObject::New("effect");
    effect->Add<DelayDestorySelf>();
    // The stopped call and the killed countdown leave no letter. The countdown of 0.3 ends in the
    // fourth step of 0.1.
    EXPECT_EQ(Play(5, 0.1), ".f.c.");
    // The effect still exists after 0.5 + 2.4 = 2.9 seconds and is gone at 3.1.
    Step(2, 1.2);
    EXPECT_TRUE(effect);
    Step(1, 0.2);
    EXPECT_FALSE(effect);
}

}  // namespace
