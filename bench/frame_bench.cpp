/*
 * Times a frame of a world crowded with small recurring jobs, at two sizes, to see that its cost
 * grows no faster than their number.
 */
#include "bench.h"
#include "core/timers/timer_mgr.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"

namespace {

struct Mover final : Component {
    void Update() override { transform()->SetPosition(transform()->position() + kForward * Time::Delta()); }

    Routine Tick() {
        while (true) co_await GameDelay(0.1f);
    }
};

/// A frame with that many timers, tweens, waiting routines and moving objects.
void BusyFrame(benchmark::State& state) {
    TestWorld world;
    // Each round adds one job of each of the four kinds, so an argument of 1,000 means 4,000
    // things at work.
    for (int i = 0; i < state.range(0); ++i) {
        const Handle<Mover> mover = SceneObject::New("mover")->Add<Mover>();
        mover->StartRoutine(mover->Tick());
        TimerMgr<>::Inst().AddTimer([] {}, nullptr, 0.1f, 0, true);
        Tweens::Scale(mover->transform(), Vec3(2), 1)->SetLoops(-1, LoopType::Yoyo);
    }
    // Whatever the jobs do on their first frames is over before the clock starts.
    world.Step(2);
    Measure(state, [&] { world.Step(); });
}

BENCHMARK(BusyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

const Goal small("Frame of 10,000 timers, tweens, routines, movers / 1,000", "BusyFrame/10000", "BusyFrame/1000", 12);

}  // namespace
