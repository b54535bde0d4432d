/*
 * Times parts of the enemies' thinking in small battle worlds: the nodes of a behavior tree, two
 * path finders and whole frames of fighting. Each function builds its world outside the timed
 * part, lets it run a while where frames matter, and then repeats one piece of work. The goals at
 * the end find their results by benchmark name and argument, so a renamed function or a changed
 * argument needs the same change in those strings.
 */
#include "ai/astar/astar_manager.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "battle/projectiles/bullet_manager.h"
#include "bench.h"
#include "engine/behavior/behavior_tree.h"
#include "support/arena.h"

namespace {

/// A tree that passes 100 conditions in each tick.
void VisitedNode(benchmark::State& state) {
    constexpr int kConditions = 100;
    constexpr int kTrees = 20;
    std::string children;
    for (int i = 0; i < kConditions; ++i) children += R"({"kind": "BTCheckCollison", "isCollison": true},)";
    // Every element was added with a comma behind it, and the last comma would make the JSON
    // invalid.
    children.pop_back();
    TestWorld world;
    Arena arena(world,
                {{"assets/behavior/checks.json", R"({"kind": "TreeAsset", "root": {"kind": "BTInit", "children": [
                              {"kind": "BTSequence", "children": [)" +
                                                     children + "]}]}}"}});
    for (int i = 0; i < kTrees; ++i) arena.AddEnemy(Vec3(i % 5 * 2, 0, i / 5 * 2 + 3))->AddAI("checks", true);
    world.Step(100);

    // A step counts as a batch of 20 * 102 = 2,040 iterations, the 102 being the conditions plus
    // BTInit and BTSequence, so the reported time is that of one node. The allocations are a total
    // over all steps, not an average.
    const size_t before = AllocationCount();
    while (state.KeepRunningBatch(kTrees * (kConditions + 2))) world.Step();
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
}

/// Round a long block, across a map of 20 by 30.
void ProbeGridSearch(benchmark::State& state) {
    TestWorld world;
    Arena arena(world);
    // The box spans x from -7 to 7 at z 0, right across the straight way from z -12 to z 12.
    arena.AddBox("Block", kUp, {14, 2, 1});
    const Handle<FindPathMgr> finder = FindPathMgr::Instance();
    FindPathMgr::enabled_update_to_PerFrame() = false;
    finder->SetMapSize(20, 30);
    finder->AddFindPathNode(SceneObject::New("mover"), {0, 0, -12}, {0, 0, 12}, false);
    finder->FindPath();
    Measure(state, [&] { finder->FindPath(); });
}

void NewSearchGrid(benchmark::State& state) {
    TestWorld world;
    AStarManager& paths = *AStarManager::Instance();
    paths.IniteAStarMapData(20, 30, {}, 1);
    const Handle<SceneObject> walker = SceneObject::New("walker");
    Measure(state, [&] {
        paths.ReSetAStarData(walker);
        paths.SetAStarData(walker, kForward, nullptr);
    });
}

constexpr const char* kFighter = R"({"kind": "TreeAsset", "root": {"kind": "BTInit", "children": [
    {"kind": "BTSequence", "children": [
        {"kind": "BTMove", "moveSpeed": 0.3, "goalDis": 99, "maxTime": 0.5},
        {"kind": "BTRotate", "rotateSpeed": 20},
        {"kind": "BTSkillTrigger"}]}]}})";

/// That many enemies walk at the hero and shoot, while ten times as many slow projectiles fly among them.
/// Fewer of them are spread over the same ground, so that their shots fly as long.
void FrameOfBattle(benchmark::State& state) {
    constexpr int kPlaces = 200;
    // With 200 the stride is 1, for 200 enemies and 2,000 projectiles; with 20 it is 10, for 20
    // and 200. An argument above 200 would make it 0, and the loops below would not end.
    const int stride = kPlaces / static_cast<int>(state.range(0));
    TestWorld world;
    Arena arena(world, {{"assets/behavior/fighter.json", kFighter}});
    arena.hero->battleData->Invincible = true;
    const SkillRef shot = arena.NewSkill(eAttackType::Line, "OtherBullet");
    shot->attr->bulletSpeed = 0.5f;
    for (int i = 0; i < 10 * kPlaces; i += stride) {
        arena.hero->transform()->SetPosition(
            {-9 + 0.04f * static_cast<float>(i % 200), 0, static_cast<float>(i / 200 - 3)});
        BulletManager::Create<Bullet>({shot->effect, arena.hero, shot, kRight}, kZero);
    }
    arena.hero->transform()->SetPosition({0, 0, -14});
    for (int i = 0; i < kPlaces; i += stride) {
        arena.AddEnemy(Vec3(i % 13 - 6, 0, i / 13 - 6) * 1.4f)->AddAI("fighter", true);
        // A tiny frame after each enemy keeps them from all starting their trees in the same
        // frame.
        world.Step(1, 0.001);
    }
    world.Step(50);
    Measure(state, [&] { world.Step(); });
    state.counters["projectiles"] = static_cast<double>(Arena::Flying().size());
}

BENCHMARK(VisitedNode);
BENCHMARK(ProbeGridSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewSearchGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfBattle)->Arg(20)->Arg(200)->Iterations(100)->Unit(benchmark::kMicrosecond);

const Goal node("Visited node of a tree", "VisitedNode", "", 40);
const Goal frame("Frame with 200 enemies and 2,000 projectiles", "FrameOfBattle/200", "", 4e6);
// Ten times the work may take 12 times as long, so a cost that grows with the square of the
// numbers misses this.
const Goal growth("That frame / one with a tenth of both", "FrameOfBattle/200", "FrameOfBattle/20", 12);

}  // namespace
