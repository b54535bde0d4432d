#include <malloc.h>
#include <sanitizer/allocator_interface.h>

#include <random>

#include "core/timers/timer_mgr.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "support/game_test.h"
#include "support/gamer.h"

// Battle after battle, played erratically. VORTMARK_TEST_MINUTES=60 gives each seed an hour of game time.

namespace {

size_t BytesInUse() {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks + mallinfo2().hblkhd;
#endif
}

class LongRunTest : public GameTest, public testing::WithParamInterface<int> {
protected:
    int Draw(int count) { return static_cast<int>(dice_() % count); }
    Vec2 AnyPlace() { return Vec2{Draw(750), Draw(1100)}; }

    void DoSomething() {
        const bool fighting = !Gamer::Shows("LevelUpView");
        const int whim = fighting ? Draw(100) : 99;
        if (whim < 2) {
            gamer.Click("pause");
            Step(Draw(200));
            if (Gamer::Shows("PauseView")) gamer.Click("resume");
        } else if (whim < 5) {
            TestUser(*this, 1).Drag(AnyPlace(), AnyPlace(), 1 + Draw(30));
        } else if (whim < 7) {
            Step(1, 0.3);
        } else {
            gamer.Act();
        }
    }

    /// Each way out in turn: the result, death, giving up, and a scene change.
    void PlayBattle(int number) {
        gamer.Click("start");
        const double due = Time::RealNow() + (number % 4 == 0 ? 600 : 5 + Draw(40));
        if (number % 4 == 1) Script("Data.playerControl.battleData.curHp = 1");
        while (Time::RealNow() < due && !Gamer::Shows("ResultView")) DoSomething();

        if (Gamer::Shows("ResultView")) return gamer.Click("home");
        gamer.Steer(kZero);
        Script(number % 4 == 3 ? "Util.ChangeScene(0)" : "BattleManager.Leave()");
        StepUntil([] { return Gamer::Shows("LobbyView"); });
    }

    /// In the lobby, once everything has had time to end.
    std::map<std::string, size_t> Census() {
        Advance(8);
        // Records that hold each other are let go of one link at a time.
        for (int round = 0; round < 10; ++round) {
            lua().CollectAll();
            Step();
        }
        log = {};
        return {{"objects", std::ranges::count(Service<World>().objects(), false, &SceneObject::isTemplate)},
                {"routines", Service<RoutineScheduler>().count()},
                {"timers", TimerMgr<>::Inst().count()},
                {"tweens", Tweens::ActiveCount()},
                {"script references", lua().referenceCount()},
                {"megabytes", BytesInUse() >> 20}};
    }

    Gamer gamer{*this};

private:
    std::mt19937 dice_{static_cast<uint32_t>(GetParam())};
};

TEST_P(LongRunTest, NothingPilesUp) {
    const char* minutes = std::getenv("VORTMARK_TEST_MINUTES");
    config.seed = GetParam();
    gamer.Launch(BuildPath("packaged"));

    // The first battles make what is made once, on first use.
    constexpr int kWarmUp = 5;
    std::map<std::string, size_t> level;
    // A script function is kept from its first call on, and a rare one may come late.
    std::map<std::string, size_t> slack = {{"megabytes", 2}, {"script references", 1}};
    for (int number = 0; number < kWarmUp + 4 || (minutes && Time::RealNow() < 60 * std::atof(minutes)); ++number) {
        PlayBattle(number);
        ASSERT_THAT(TakeErrors(), IsEmpty()) << "in battle " << number;
        for (const auto& [what, count] : Census()) {
            if (number < kWarmUp) level[what] = std::max(level[what], count);
            EXPECT_LE(count, level[what] + slack[what]) << what << " after battle " << number;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongRunTest, testing::Values(1, 2, 3));

}  // namespace
