#include "bench.h"
#include "support/hud.h"

namespace {

/// A frame of the battle display over that many enemies, whose bars all change. Their own updates are left out.
void DisplayFrame(benchmark::State& state) {
    TestWorld world;
    Hud hud(world);
    for (int i = 0; i < state.range(0); ++i) {
        const Enemy enemy = hud.AddEnemy({i % 15 - 7, 0, i / 15 + 1});
        enemy->sceneObject()->SetActive(false);
    }
    world.Advance(2);
    Measure(state, [&] {
        for (const Enemy enemy : hud.roster->enemys->items) enemy->battleData->curHp ^= 1;
        world.Step();
    });
}
BENCHMARK(DisplayFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

const Goal linear("Battle display, 200 enemies / 20", "DisplayFrame/200", "DisplayFrame/20", 12);

/// A frame with one more damage number, by the fixed tween (0) or a sequence (1).
void NumberStream(benchmark::State& state) {
    TestWorld world;
    Hud hud(world);
    FloatDamage::using_new_float_txt() = state.range(0);
    const Enemy enemy = hud.AddEnemy({3, 0, 3});
    const auto frame = [&] {
        hud.numbers->Show("damage", hud.hero, enemy, "-128");
        world.Step();
    };
    for (int i = 0; i < 200; ++i) frame();
    const int made = hud.numbers->container->childCount();
    Measure(state, frame);
    state.counters["new objects"] = hud.numbers->container->childCount() - made;
}
BENCHMARK(NumberStream)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
