/*
 * Splats live in a ring of meshes and bones come from a pool, both held by the one BloodManager
 * service. ShowBlood filters a request, AddCube writes it over the quad that the running counter
 * meshIndex_ selects, and RingMesh builds a mesh when its turn comes. GetBlock and GetWaters
 * search a plain list of transforms, which may hold dead handles until ClearBlood empties it.
 */
#include "battle/stage/blood_manager.h"

#include "battle/global_manager.h"
#include "engine/base/random.h"
#include "engine/fracture/fracture_manager.h"
#include "engine/scene/clock.h"
#include "platform/platform_util.h"
#include "resources/manager.h"

namespace {

/// Whatever the scripts ask for.
constexpr int kMostQuads = 4096;
// At 4096 quads a mesh, the ring holds no more than 4096 * 256 = 1048576 splats.
constexpr int kMostMeshes = 256;

constexpr const char* kBone = "blood/bone";

// AddCube takes the corner positions from these too, so both windings rely on this order: near
// left, far left, near right, far right.
constexpr Vec2 kCornerUvs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
using Winding = std::array<int, 6>;
constexpr Winding kFacingUp = {0, 1, 2, 2, 1, 3};
constexpr Winding kFacingDown = {0, 2, 1, 2, 3, 1};

void Wind(MeshData& data, int quad, const Winding& winding) {
    for (int i = 0; i < 6; ++i) data.triangles[6 * quad + i] = 4 * quad + winding[i];
}

/// All its vertices lie at the origin, so that nothing shows yet.
Ref<Mesh> BlankMesh(int quads) {
    // The arrays get their full size here, since AddCube overwrites elements and never appends:
    // 300 quads make 1200 vertices and 1800 indices.
    MeshData data;
    data.vertices.resize(4 * quads);
    data.normals.resize(4 * quads);
    data.colors.resize(4 * quads, kTransparent);
    data.triangles.resize(6 * quads);
    for (int quad = 0; quad < quads; ++quad) {
        data.uv.insert(data.uv.end(), std::begin(kCornerUvs), std::end(kCornerUvs));
        Wind(data, quad, kFacingUp);
    }
    return MakeRef<Mesh>(std::move(data));
}

float RandomYaw() { return static_cast<float>(Random::Range(0, 360)); }

template <class T>
Ref<T> Loaded(Ref<T>& slot, std::string_view name) {
    // The slot is the service's own member, so the asset is kept for later calls.
    if (!IsLoaded(slot)) slot = Res::Manager::Load<T>(name);
    return slot;
}

}  // namespace

Ref<Shader> BloodManager::fragShader() { return Loaded(Service<BloodManager>().fragShader_, "Frag"); }

Ref<Material> BloodManager::blood() { return Loaded(Service<BloodManager>().blood_, "Blood"); }

Ref<Material> BloodManager::blockblood() { return Loaded(Service<BloodManager>().blockblood_, "BlockBlood"); }

void BloodManager::ShowBlood(Vec3 pos, float size, bool smooth, bool haveblock, uint32_t color) {
    if (Util::GetPlatform() == "ios" || !Service<GlobalManager>().BloodShow || !GlobalManager::inBattle()) return;
    // One vertex that is not finite would spoil the bounds of its whole mesh.
    if (color != 0 && IsFinite(pos)) Service<BloodManager>().AddCube(pos, size, smooth, haveblock, color);
}

void BloodManager::AddCube(Vec3 pos, float size, bool smooth, bool haveblock, uint32_t color) {
    // The sizes are read only while the ring is empty, because a larger ringQuads_ would run past
    // the end of meshes already built. A size of 0 leaves here, before the divisions below.
    if (bloods.empty()) {
        if (maxQuadCount <= 0 || maxBloodNum <= 0) return;
        ringQuads_ = std::min(maxQuadCount, kMostQuads);
        bloods.resize(std::min(maxBloodNum, kMostMeshes));
    }
    // The mesh comes from the count before the increment, the quad from the count after it. With
    // 300 quads and 10 meshes, counts 0 to 299 fill quads 1 to 299 and then 0 of mesh 0, count 300
    // goes to quad 1 of mesh 1, and count 3000 is back at quad 1 of mesh 0, the oldest.
    const size_t index = meshIndex_ / ringQuads_ % bloods.size();
    const int quad = static_cast<int>(++meshIndex_ % ringQuads_);
    const Ref<Mesh> mesh = RingMesh(index);
    MeshData& data = mesh->Edit();

    const Quat rotation = Euler(-30, RandomYaw(), 0);
    const float scale = Random::Range(0.6f, 1.5f);
    // The material reads the normal as: how far the splat spreads, when it began to, and when it fell.
    const float now = static_cast<float>(Time::Now());
    // The spread is cut to whole thirds. Without `smooth` the start is set 1 into the past, so the
    // spreading is already under way when the splat appears.
    const Vec3 timing(ToInt(Random::Range(0.7f, 1.3f) * 3 * size) / 3.0, smooth ? now : now - 1, now);
    for (int corner = 0; corner < 4; ++corner) {
        const Vec2 offset = (kCornerUvs[corner] - 0.5f) * scale;
        data.vertices[4 * quad + corner] = pos + rotation * Vec3(offset.x, 0, offset.y);
        data.normals[4 * quad + corner] = timing;
        data.colors[4 * quad + corner] = Color::FromRgb(color);
    }
    // Written for each splat, because the quad may still have the winding of the one it replaces.
    Wind(data, quad, haveblock ? kFacingDown : kFacingUp);
}

Ref<Mesh> BloodManager::RingMesh(size_t index) {
    // An empty handle means a slot not used yet or an object since destroyed; either way the slot
    // starts again with a blank mesh.
    if (bloods[index].renderer) return bloods[index].mesh;

    const Handle<SceneObject> object = SceneObject::New("blood");
    object->transform()->SetPosition({0, 0.1f, 0});
    const BloodObj made = bloods[index] = {object->Add<MeshRenderer>(), BlankMesh(ringQuads_)};
    made.renderer->mesh = made.mesh;
    made.renderer->sortingLayer = SortingLayer::Named("OpaqueUpGround");
    made.renderer->sharedMaterial = blood();
    return made.mesh;
}

void BloodManager::AddBloodBlock(Handle<Transform> tran) {
    std::vector<Handle<Transform>>& blocks = Service<BloodManager>().bloodBlocks;
    if (std::ranges::find(blocks, tran) == blocks.end()) blocks.push_back(tran);
}

Handle<Transform> BloodManager::GetBlock(Vec3 pos, bool random) {
    const auto within = [random](float offset) {
        // In local space the box reaches 0.5 from its centre, so the fixed test allows 0.05 more.
        // With `random`, each axis tested draws its own limit: a point at 0.5 passes that axis
        // about half the time, and two calls for one point can differ.
        return random ? std::abs(offset) < Random::Range(0.45f, 0.55f) : std::abs(offset) <= 0.55f;
    };
    for (const Handle<Transform> block : Service<BloodManager>().bloodBlocks) {
        if (!block) continue;
        const Vec3 local = block->InverseTransformPoint(pos);
        if (within(local.x) && within(local.z) && within(local.y)) return block;
    }
    return nullptr;
}

std::vector<Ref<Material>> BloodManager::GetWaters(const std::string& name) {
    std::vector<Ref<Material>> materials;
    for (const Handle<Transform> block : Service<BloodManager>().bloodBlocks) {
        if (!block || block->name() != name) continue;
        if (const auto renderer = block->sceneObject()->Get<MeshRenderer>()) materials.push_back(renderer->material());
    }
    return materials;
}

void BloodManager::CreateBone(float size, Vec3 pos) {
    const Handle<SceneObject> bone = Res::Manager::LoadTemplateFromPool(kBone);
    const Handle<Transform> place = bone->transform();
    Service<BloodManager>().bones.push_back(bone);
    AddBloodBlock(place);
    place->SetEulerAngles({60, RandomYaw(), 0});
    place->SetPosition(pos + kUp * 0.3f);
    place->SetLocalScale(Vec3(Random::Range(0.075f, 0.125f) * size));
    // No colour, but four numbers from which the bone's shader takes its shape.
    bone->Get<SpriteRenderer>()->color = {Random::Range(0.0f, 2.0f), Random::Range(0.0f, 2.0f),
                                          Random::Range(0.075f, 0.15f) / 2, Random::Range(0.075f, 0.15f)};
}

void BloodManager::ClearBlood() {
    if (const Handle<FractureManager> fracture = FractureManager::instance()) fracture->HideFragments();
    BloodManager& self = Service<BloodManager>();
    for (const auto& [renderer, mesh] : std::exchange(self.bloods, {})) {
        if (renderer) renderer->sceneObject()->Destroy();
    }
    self.bloodBlocks.clear();
    self.meshIndex_ = 0;
    // The blocks are forgotten by now, so a bone waiting in the pool no longer counts as one.
    for (const Handle<SceneObject> bone : std::exchange(self.bones, {})) {
        if (bone && !bone->doomed()) Res::Manager::PushTemplateToPool(kBone, bone);
    }
}

void BloodManager::Clear() {
    ClearBlood();
    BloodManager& self = Service<BloodManager>();
    self.blood_ = self.blockblood_ = nullptr;
    self.fragShader_ = nullptr;
}
