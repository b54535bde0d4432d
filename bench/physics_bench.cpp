/*
 * Times ray casts through the engine against the same casts in plain Bullet, and frames of worlds
 * with resting or crowding colliders. Both ray benchmarks share one grid of positions and one way
 * of making rays, so that the difference between them is what the engine adds. The frame
 * benchmarks build their scene with the same helper and then step the world.
 */
#include <btBulletCollisionCommon.h>

#include <deque>

#include "bench.h"
#include "engine/base/random.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kColliders = 300;
// As long as the spacing of the grid, so a ray passes few boxes.
constexpr float kRayLength = 2;

// A grid with 20 in a row, two units apart: index 45 lies at x 10, z 4. 300 of them reach from 0
// to 38 in x and to 28 in z.
Vec3 Spot(int index) { return Vec3(index % 20, 0, index / 20) * 2.0f; }

template <class T>
Handle<T> Place(Vec3 position) {
    const Handle<SceneObject> object = SceneObject::New("collider");
    object->transform()->SetPosition(position);
    return object->Add<T>();
}

/// Calls `cast(origin, direction)` with rays as a projectile's sweep makes them.
template <class Cast>
void MeasureRays(benchmark::State& state, Cast cast) {
    RandomSource random;
    // The rays are made beforehand and used in turn, so that neither random numbers nor Euler
    // angles are part of the time. Their origins cover the area of the 300 colliders, at the
    // height of the centers.
    std::vector<std::pair<Vec3, Vec3>> rays(256);
    for (auto& [origin, direction] : rays) {
        origin = {random.Range(0.0f, 40.0f), 0, random.Range(0.0f, 30.0f)};
        direction = Euler(0, random.Range(0.0f, 360.0f), 0) * kForward;
    }
    size_t next = 0;
    Measure(state, [&] { std::apply(cast, rays[next++ % rays.size()]); });
}

void RayThroughEngine(benchmark::State& state) {
    TestWorld world;
    for (int i = 0; i < kColliders; ++i) Place<BoxCollider>(Spot(i));
    world.Step();
    // Kept across the casts, so its memory can be used again.
    std::vector<RaycastHit> hits;
    MeasureRays(state,
                [&](Vec3 from, Vec3 way) { Physics::RaycastAll(from, way, kRayLength, LayerMask::All(), hits); });
}

void RayThroughBullet(benchmark::State& state) {
    btBoxShape box({0.5f, 0.5f, 0.5f});
    // The Bullet world keeps pointers to the objects, so all are created at once and stay where
    // they are. They also share a single box, whose half extents of 0.5 make it one unit wide.
    std::deque<btCollisionObject> objects(kColliders);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    for (int i = 0; i < kColliders; ++i) {
        objects[i].setCollisionShape(&box);
        objects[i].getWorldTransform().setOrigin(ToBullet(Spot(i)));
        world.addCollisionObject(&objects[i]);
    }
    // Rebuilds the broadphase trees after the insertions, so that the floor of the comparison is
    // Bullet at its best.
    broadphase.optimize();
    MeasureRays(state, [&](Vec3 from, Vec3 way) {
        btCollisionWorld::ClosestRayResultCallback nearest(ToBullet(from), ToBullet(from + way * kRayLength));
        world.rayTest(nearest.m_rayFromWorld, nearest.m_rayToWorld, nearest);
    });
}

void StillColliders(benchmark::State& state) {
    TestWorld world;
    for (int i = 0; i < state.range(0); ++i) Place<BoxCollider>(Spot(i));
    world.Step(2);
    Measure(state, [&] { world.Step(); });
}

/// A hundred bodies that crowd in on a character, on a floor.
void Crowd(benchmark::State& state) {
    TestWorld world;
    // The floor is one unit thick around y -1.5, so its top lies at -1, below the bodies that
    // start at y 0.
    Place<BoxCollider>(kUp * -1.5f)->SetSize({200, 1, 200});
    // This copies the position once. The crowd keeps heading for that spot even if the character
    // is pushed away from it.
    const Vec3 goal = Place<CharacterController>({19, 0, -3})->transform()->position();
    std::vector<Handle<Transform>> crowd;
    for (int i = 0; i < 100; ++i) {
        crowd.push_back(Place<CapsuleCollider>(Spot(i))->transform());
        crowd.back()->sceneObject()->Add<Rigidbody>()->drag = 10;
    }
    Measure(state, [&] {
        // Nobody is put back between passes, so the crowd gets denser while the measurement goes
        // on.
        for (const Handle<Transform> member : crowd) member->SetPosition(MoveTowards(member->position(), goal, 0.04f));
        world.Step();
    });
}

BENCHMARK(RayThroughEngine);
BENCHMARK(RayThroughBullet);
BENCHMARK(StillColliders)->Arg(1)->Arg(10000);
BENCHMARK(Crowd)->Unit(benchmark::kMicrosecond);

const Goal ray("Ray among 300 colliders / Bullet's own", "RayThroughEngine", "RayThroughBullet", 1.25);
// Colliders at rest should cost next to nothing: ten thousand may add a quarter to the frame with
// one.
const Goal still("Frame with 10,000 still colliders / 1", "StillColliders/10000", "StillColliders/1", 1.25);

}  // namespace
