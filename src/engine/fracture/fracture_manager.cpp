/*
 * Turns shown meshes into flying fragments. `Shatter` first copies what all the targets show and
 * switches them off, then cuts the copies and hands each piece to `Launch`, which makes a scene
 * object and an entry in `fragments_`. `Update` ages and moves these entries until their lifetime
 * is over. A fragment's object can also be destroyed from elsewhere, so its handle is tested
 * before use.
 */
#include "engine/fracture/fracture_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/fracture/mesh_cutter.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"

namespace {

constexpr float kMaxSpeed = 1000;
constexpr float kSpin = 360;
/// The share of its speed that a fragment keeps when it meets the floor, and the speed below which it stays there.
constexpr float kBounce = 0.4f;
constexpr float kRestSpeed = 0.6f;

struct Newest {
    Handle<FractureManager> manager;
};

// Visits each vertex, which is why `Fly` tries the bounds first. A mesh without vertices gives
// infinity, and so never meets the floor.
float LowestPoint(const Mesh& mesh, const Transform& place) {
    float lowest = kInfinity;
    for (const Vec3 vertex : mesh.data().vertices) lowest = std::min(lowest, place.TransformPoint(vertex).y);
    return lowest;
}

}  // namespace

void FractureManager::Describe(Description<FractureManager>& d) {
    d.Field("radius", &FractureManager::radius)
        .Field("targetFragments", &FractureManager::targetFragments)
        .Field("force", &FractureManager::force)
        .Field("lifetime", &FractureManager::lifetime)
        .Field("floorHeight", &FractureManager::floorHeight);
}

// Once the newest manager is gone this gives null, even if an older one still lives.
Handle<FractureManager> FractureManager::instance() {
    const Handle<FractureManager> manager = Service<Newest>().manager;
    return manager && !manager->doomed() ? manager : nullptr;
}

void FractureManager::Awake() { Service<Newest>().manager = this; }

void FractureManager::Shatter(ListRef<Handle<SceneObject>> targets, Completion done) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Shown> meshes;
    // Walks a copy, so that a change to the shared list while targets are switched off cannot
    // upset the loop.
    for (const Handle<SceneObject> target : std::vector(targets->items)) {
        const size_t before = meshes.size();
        if (Takes(target)) AddShownMeshes(*target, meshes);
        // A target that showed nothing stays on. One that is listed twice fails `Takes` the second
        // time, as it is no longer active; so does a child of a target already taken.
        if (meshes.size() > before) target->SetActive(false);
    }

    int left = Clamp(targetFragments, 1, kMaxFragments);
    for (size_t i = 0; i < meshes.size(); ++i) {
        // Shares what is left among the meshes still to come, so that rounding loses nothing: 20
        // fragments for 3 meshes go as 6, 7 and 7. With more meshes than fragments `left` falls to
        // zero or below, and the lower limit still gives each mesh one.
        const int share = std::max(left / static_cast<int>(meshes.size() - i), 1);
        left -= share;
        for (MeshData& piece : CutIntoPieces(meshes[i].mesh, share, random_)) Launch(meshes[i], std::move(piece));
    }

    const std::chrono::duration<float, std::milli> taken = std::chrono::steady_clock::now() - start;
    if (done)
        done(taken.count(), meshes.empty() ? FractureState::NothingToShatter : FractureState::Shattered, {targets});
}

// The distance is measured to the target's origin, not to the nearest point of its mesh.
bool FractureManager::Takes(Handle<SceneObject> target) const {
    return target && target->activeInHierarchy() && !target->doomed() && target->tag == kTargetTag &&
           Distance(target->transform()->position(), transform()->position()) <= radius;
}

void FractureManager::AddShownMeshes(const SceneObject& target, std::vector<Shown>& meshes) {
    for (const Handle<MeshRenderer> renderer : target.GetAllInChildren<MeshRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh) continue;
        meshes.push_back({renderer, renderer->mesh->data(), renderer->transform()->localToWorld(), renderer->color});
    }
    for (const Handle<SkinnedMeshRenderer> renderer : target.GetAllInChildren<SkinnedMeshRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh) continue;
        // The baked vertices count as world positions, hence the identity as their place.
        meshes.push_back({renderer, {}, Mat4(1), renderer->color});
        renderer->Bake(meshes.back().mesh);
    }
}

void FractureManager::Launch(const Shown& original, MeshData piece) {
    Vec3 middle;
    // The mean of the corners becomes the origin of the fragment, so that it spins about its own
    // middle.
    for (const Vec3 vertex : piece.vertices) middle += vertex / static_cast<float>(piece.vertices.size());
    for (Vec3& vertex : piece.vertices) vertex -= middle;
    // Only the fragment's place is large far from the origin; its shape stays as fine as the original's.
    Mat4 turn = original.place;
    // Clears the translation. The rotation and scale that remain go into the vertices, so the new
    // object needs only a position.
    turn[3] = Vec4(0, 0, 0, 1);
    MeshData shape;
    shape.Append(piece, turn);
    const Vec3 center = original.place * Vec4(middle, 1);

    const Handle<SceneObject> object = SceneObject::New("fragment");
    object->SetLayer(original.renderer->sceneObject()->layer());
    object->transform()->SetPosition(center);
    const Handle<MeshRenderer> renderer = object->Add<MeshRenderer>();
    renderer->mesh = MakeRef<Mesh>(std::move(shape));
    renderer->sharedMaterial = original.renderer->sharedMaterial;
    renderer->color = original.color;

    // Outwards from the manager, with a lift and some disorder. The outer `Normalized` evens out
    // the length, which leaves the speed to the next line.
    const Vec3 away = Normalized(Normalized(center - transform()->position()) + kUp * 0.5f + Scatter() * 0.4f);
    // A force of 10 gives speeds from 5 to 10; a negative one counts as 0.
    const float speed = Clamp(force, 0.0f, kMaxSpeed) * random_.Range(0.5f, 1.0f);
    fragments_.push_back({renderer, away * speed, Scatter() * kSpin});
    // Each launch adds one entry, so dropping one is enough to keep the limit. New entries go to
    // the end, which keeps the oldest in front.
    if (std::ssize(fragments_) > kMaxFragments) {
        if (const Handle<MeshRenderer> oldest = fragments_.front().renderer) oldest->sceneObject()->Destroy();
        fragments_.erase(fragments_.begin());
    }
}

Vec3 FractureManager::Scatter() {
    return {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
}

void FractureManager::Update() {
    for (Fragment& fragment : fragments_) {
        if (!fragment.renderer) continue;
        fragment.age += Time::Delta();
        // A resting fragment is no longer moved but still ages, so it goes in its turn.
        if (!fragment.resting && Time::Delta() > 0) Fly(fragment, Time::Delta());
        if (fragment.age >= lifetime) fragment.renderer->sceneObject()->Destroy();
    }
    // Drops the fragments that have just expired along with those destroyed elsewhere.
    std::erase_if(fragments_, [](const Fragment& each) { return !each.renderer || each.renderer->doomed(); });
}

void FractureManager::Fly(Fragment& fragment, Seconds delta) const {
    Transform& place = *fragment.renderer->transform();
    fragment.velocity += Physics::kGravity * delta;
    place.SetPosition(place.position() + fragment.velocity * delta);
    place.Rotate(fragment.spin * delta);
    // No vertex lies below the bounds, so a box wholly above the floor settles the matter cheaply.
    if (!fragment.renderer->mesh || fragment.renderer->bounds().min().y > floorHeight) return;

    const float depth = floorHeight - LowestPoint(*fragment.renderer->mesh, place);
    if (depth <= 0) return;
    place.SetPosition(place.position() + kUp * depth);
    // A fragment already on its way up is only lifted out of the floor; reflecting it would send
    // it down again.
    if (fragment.velocity.y > 0) return;
    // Damps the sideways motion too. A straight fall at 5 rebounds at 2; one at 1 would rebound at
    // 0.4, below `kRestSpeed`, and so comes to rest.
    fragment.velocity = Reflect(fragment.velocity, kUp) * kBounce;
    fragment.spin *= kBounce;
    fragment.resting = Magnitude(fragment.velocity) < kRestSpeed;
}

// Hidden fragments go on flying and ageing, and ones launched later are shown.
void FractureManager::HideFragments() {
    for (const Fragment& fragment : fragments_) {
        if (fragment.renderer) fragment.renderer->SetEnabled(false);
    }
}

void FractureManager::DestroyFragments() {
    // The member is emptied before the first `Destroy`, so the loop does not depend on it any
    // more.
    for (const Fragment& fragment : std::exchange(fragments_, {})) {
        if (fragment.renderer) fragment.renderer->sceneObject()->Destroy();
    }
}
