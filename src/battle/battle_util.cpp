/*
 * Gives scripts their battle helpers: scene changes, shattering, monster lookups and two calls
 * into the UI. Shattering goes through a single fracture manager, created on demand, whose
 * settings are overwritten by each call. Its target list is borrowed from a pool and goes back in
 * the completion callback.
 */
#include "battle/battle_util.h"

#include "battle/global_manager.h"
#include "core/event_center.h"
#include "core/pools/list_pool_util.h"
#include "core/util/util.h"
#include "engine/fracture/fracture_manager.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"

namespace {

using ObjectListPool = ListPoolUtil<Handle<SceneObject>>;

// Ends the loan that `Shatter` began; without it, each explosion would keep a list out of the
// pool.
void OnExplosionComplete(float /*timeMS*/, FractureState /*state*/, const FractureParameters& parameters) {
    if (parameters.targets) ObjectListPool::ToPool(parameters.targets);
}

void Shatter(const std::vector<Handle<SceneObject>>& objects, Vec3 pos, float radius, float force, int fragments) {
    // Has to come before the lookup below, which is dereferenced unchecked.
    FractureObject::SetActive(true);
    const Handle<FractureManager> manager = FractureManager::instance();
    manager->radius = radius;
    manager->targetFragments = fragments;
    manager->force = force;
    manager->transform()->SetPosition(pos);

    // The manager gets a list of its own, so the caller's vector need not outlive this call.
    const ListRef<Handle<SceneObject>> targets = ObjectListPool::FromPool();
    targets->items = objects;
    for (const Handle<SceneObject> object : objects) object->tag = FractureManager::kTargetTag;
    manager->Shatter(targets, OnExplosionComplete);
}

}  // namespace

void FractureObject::SetActive(bool active) {
    // Either request does nothing when the scene is already in the wanted state, so repeated calls
    // are harmless.
    const Handle<FractureManager> manager = FractureManager::instance();
    if (active && !manager) Res::Manager::LoadTemplate("explodeManager");
    if (!active && manager) manager->sceneObject()->Destroy();
}

void Util::ChangeScene(int index) {
    GlobalManager::SetInBattle(false);
    App::LoadScene(SceneNameAt(index));
}

void Util::BrokenMesh(Handle<SceneObject> obj, Vec3 pos, float force, int fragNums) {
    if (!Service<GlobalManager>().MeshBroken) return;
    // A copy, since `Shatter` overwrites the object's tag; the scope exit puts the old one back
    // even when `Shatter` throws.
    const std::string tag = obj->tag;
    const ScopeExit restore([&] { obj->tag = tag; });
    Shatter({obj}, pos, 10, force, fragNums);
}

void Util::BrokenMeshes(const std::vector<Handle<SceneObject>>& objs, Vec3 pos, float force) {
    if (Service<GlobalManager>().MeshBroken) Shatter(objs, pos, 50, force, Random::Range(3, 7));
}

void Util::UpdateBattleBloodUI(float percent) { Service<EventCenter>().updateBattleBlood(percent); }

Handle<SceneObject> Util::GetMonsterObj(const std::string& name) {
    return MonsterMappingData::Instance()->GetObject(name);
}

ListRef<Handle<SceneObject>> Util::GetMonstersByChapter(int chapterId) {
    return MonsterMappingData::Instance()->GetMonstersByChapter(chapterId);
}

void Util::OpenEndlessView() {
    // Does nothing while no action is set.
    if (const Action& open = Service<Variables>().openEndless) open();
}
