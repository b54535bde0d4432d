/*
 * Compares flying projectiles with the least that their collision test could cost, a bare Bullet
 * ray over the same boxes. Flight owns the world and the arena, launches a volley and times forty
 * frames of it at a time, launching afresh in between with the clock stopped. One benchmark
 * updates the projectiles alone, another steps the whole world, and the bare one copies the
 * arena's boxes into a Bullet world of its own.
 */
#include <btBulletCollisionCommon.h>

#include <deque>

#include "battle/projectiles/bullet_manager.h"
#include "bench.h"
#include "engine/base/random.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics.h"
#include "support/arena.h"

namespace {

constexpr int kColliders = 300;
constexpr int kProjectiles = 256;
constexpr float kSpeed = 10;
/// They stay inside the arena for this long.
constexpr int kFramesOfFlight = 40;

// Blocks stand in 15 rows, and projectiles fly along the lanes between them.
constexpr Vec3 kBlockSize(0.5f, 4, 0.5f);
// The rows lie at z -14, -12 and so on up to 14, with 20 blocks in each from x -9.5 to 9.5.
Vec3 Block(int index) { return Vec3(index % 20 - 9.5f, 2, index / 20 * 2 - 14); }
// Starts lie at odd z, such as 3 * 2 - 13 = -7, midway between two rows at even z. Blocks reach
// 0.25 to each side of their row, so a lane is 1.5 wide.
Vec3 Start(RandomSource& random) { return {random.Range(-9.0f, 0.0f), 1.5f, random.Range(0, 14) * 2.0f - 13}; }

/// The hero's projectiles, with their trails.
class Flight {
public:
    explicit Flight(int count) : count_(count) {
        for (int i = 0; i < kColliders; ++i) arena_.AddBox("Block", Block(i), kBlockSize);
    }

    /// Puts fresh ones at their starts.
    void Begin() {
        // Leaving the battle and entering it again clears away the last flight. Projectiles left
        // from it would spoil the count that Measure checks at the end.
        GlobalManager::SetInBattle(false);
        GlobalManager::SetInBattle(true);
        RandomSource random;
        const SkillRef skill = arena_.NewSkill();
        for (int i = 0; i < count_; ++i) {
            // A projectile starts at the muzzle, so the hero is put where his muzzle meets the
            // start. With the hero at x 2, his muzzle at 2.5 and a start at -4, he goes to -4.5.
            arena_.hero->transform()->SetPosition(
                OnGround(Start(random) - arena_.hero->Muzzle()->position() + arena_.hero->GetPos()));
            BulletManager::Create<Bullet>({skill->effect, arena_.hero, skill, kRight}, kZero);
        }
        // This is beyond the last lane, at z 13, so that the hero is in no projectile's way.
        arena_.hero->transform()->SetPosition({0, 0, 14.4f});
        world.Step(2);
        bullets = Arena::Flying();
    }

    /// Times `frame`, starting afresh before anything is hit.
    template <class Frame>
    void Measure(benchmark::State& state, int passesInAFrame, Frame frame) {
        // The engine's lists reach their lengths in a first flight.
        Begin();
        world.Step(kFramesOfFlight);

        size_t allocations = 0;
        // Each batch is one flight. For ProjectileStep it counts 40 * 256 = 10,240 iterations,
        // which makes the result the time of one projectile's step; with one pass in a frame it is
        // the time of a frame.
        while (state.KeepRunningBatch(kFramesOfFlight * passesInAFrame)) {
            state.PauseTiming();
            Begin();
            state.ResumeTiming();
            // Read after Begin, so that the allocations of the launch are not counted.
            const size_t before = AllocationCount();
            for (int i = 0; i < kFramesOfFlight; ++i) frame();
            allocations += AllocationCount() - before;
        }
        // A projectile that hits something leaves the flight, and the rest would then be timed
        // with too little work.
        if (std::ssize(Arena::Flying()) != count_) state.SkipWithError("a projectile hit something");
        state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
    }

    TestWorld world;
    std::vector<Ref<Bullet>> bullets;

private:
    Arena arena_{world};
    int count_;
};

void ProjectileStep(benchmark::State& state) {
    Flight flight(kProjectiles);
    flight.Measure(state, kProjectiles, [&] {
        for (const Ref<Bullet>& bullet : flight.bullets) bullet->Update();
    });
}

void BareRayOfAStep(benchmark::State& state) {
    // The very boxes of the arena, with its floor and walls.
    const Flight flight(0);
    // The Bullet world keeps plain pointers to these. A deque does not move its elements as it
    // grows, and being declared before the world they are destroyed after it.
    std::deque<btBoxShape> shapes;
    std::deque<btCollisionObject> objects;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<Handle<Collider>> colliders;
    Physics::OverlapSphere(kZero, 100, LayerMask::All(), colliders);
    for (const Handle<Collider> collider : colliders) {
        const Handle<BoxCollider> box = collider.As<BoxCollider>();
        if (!box) continue;
        btCollisionObject& object = objects.emplace_back();
        // Bullet's box takes half extents, so a block of 0.5 by 4 by 0.5 becomes 0.25, 2, 0.25.
        object.setCollisionShape(&shapes.emplace_back(ToBullet(box->size() / 2.0f)));
        object.getWorldTransform().setOrigin(ToBullet(box->transform()->position()));
        world.addCollisionObject(&object);
    }
    broadphase.optimize();

    RandomSource random;
    std::vector<Vec3> starts(kProjectiles);
    for (Vec3& start : starts) start = Start(random);
    const Vec3 step = kRight * kSpeed * static_cast<float>(TestWorld::kFrame);
    int pass = 0;
    Measure(state, [&] {
        // Passes 0 to 255 cast the first step from each start, pass 256 casts the second step from
        // start 0, and after 10,240 passes it begins again. The rays thus cover forty steps along
        // the lanes, as the projectiles do.
        const Vec3 from = starts[pass % kProjectiles] + step * static_cast<float>(pass / kProjectiles);
        pass = (pass + 1) % (kProjectiles * kFramesOfFlight);
        btCollisionWorld::ClosestRayResultCallback nearest(ToBullet(from), ToBullet(from + step));
        world.rayTest(nearest.m_rayFromWorld, nearest.m_rayToWorld, nearest);
    });
}

void FrameOfProjectiles(benchmark::State& state) {
    Flight flight(static_cast<int>(state.range(0)));
    flight.Measure(state, 1, [&] { flight.world.Step(); });
}

BENCHMARK(ProjectileStep);
BENCHMARK(BareRayOfAStep);
BENCHMARK(FrameOfProjectiles)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

const Goal step("Projectile's step among 300 colliders / bare ray", "ProjectileStep", "BareRayOfAStep", 1.5);
const Goal many("Frame with 20,000 projectiles / 2,000", "FrameOfProjectiles/20000", "FrameOfProjectiles/2000", 12);

}  // namespace
