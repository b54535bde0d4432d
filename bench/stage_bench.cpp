/*
 * Times three pieces of a stage's work: adding a blood splat, testing an area attack and testing
 * the blades that circle the hero. The latter two call Update directly with a crowd standing by,
 * so the rest of a frame is not part of their time.
 */
#include "battle/projectiles/orbit_weapons.h"
#include "battle/roles/shape_attack.h"
#include "battle/stage/blood_manager.h"
#include "bench.h"
#include "support/arena.h"

namespace {

/// Into a ring of `state.range(0)` splats, which is full.
void BloodSplat(benchmark::State& state) {
    TestWorld world;
    Arena arena(world);
    BloodManager& blood = Service<BloodManager>();
    // The limit counts quads of maxBloodNum splats each, so the number of splats is divided by
    // that.
    blood.maxQuadCount = static_cast<int>(state.range(0)) / blood.maxBloodNum;
    const auto splat = [] { BloodManager::ShowBlood({1, 0, 2}, 1, true, false, BloodManager::DEFAULT_BLOOD_COL); };
    // Filled up first, so that each timed splat meets a full ring.
    for (int i = 0; i < state.range(0); ++i) splat();
    Measure(state, splat);
}

/// Fifty enemies, none of them within reach.
void AddCrowd(Arena& arena) {
    // Five rows of ten, from x -7 to 6.5 and from z 7 to 13.
    for (int i = 0; i < 50; ++i) arena.AddEnemy(Vec3(i % 10 * 1.5 - 7, 0, 7 + i / 10 * 1.5));
}

void AreaTest(benchmark::State& state) {
    TestWorld world;
    Arena arena(world);
    AddCrowd(arena);
    ShapeAttack area;
    area.SetOwner(arena.hero, arena.NewSkill(eAttackType::RectArea));
    Measure(state, [&] { area.Update(); });
}

void BladeTest(benchmark::State& state) {
    TestWorld world;
    Arena arena(world);
    AddCrowd(arena);
    arena.hero->battleData->surroundSkills->Add(arena.NewSkill(eAttackType::Surround, "MySurroundBullet"));
    for (int pair = 0; pair < 3; ++pair) arena.hero->attachSurroundBullet(arena.hero->battleData);
    Measure(state, [&] { arena.hero->surroundParent->Update(); });
}

BENCHMARK(BloodSplat)->Arg(10)->Arg(3000);
BENCHMARK(AreaTest);
BENCHMARK(BladeTest);

const Goal splat("Blood splat into a ring of 3,000 / of 10", "BloodSplat/3000", "BloodSplat/10", 1.25);

}  // namespace
