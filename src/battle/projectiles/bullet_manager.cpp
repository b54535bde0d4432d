/*
 * Builds a script, pairs it with a hidden pooled object and starts it. A projectile is placed,
 * turned, shown and initialised, and joins the script runner's list last. Orbiting weapons come in
 * pairs instead: they hang on a holder kept in the owner's slot for that kind, and it is the
 * holder that joins a runner queue.
 */
#include "battle/projectiles/bullet_manager.h"

#include "battle/projectiles/area_projectiles.h"
#include "battle/projectiles/orbit_weapons.h"
#include "battle/projectiles/script_pool_manager.h"
#include "core/pools/object_pool_manager.h"

namespace BulletManager {

namespace {

/// On a new object of its kind's name, and known to the runner.
template <class Holder, class... Args>
Ref<SurroundParent> GenHolder(ScriptPoolManager::Holders ScriptPoolManager::*queue, Args... args) {
    auto holder = MakeRef<Holder>(args...);
    (Service<ScriptPoolManager>().*queue)->Add(holder);
    holder->sceneObject = SceneObject::New(KindOf<Holder>().name);
    return holder;
}

Ref<SurroundParent> GenSurroundParentBullet() {
    return GenHolder<SurroundParent>(&ScriptPoolManager::surroundQueue, 4.0f);
}

Ref<SurroundParent> GenSurroundDefenseParentBullet() {
    return GenHolder<SurroundDefenseParent>(&ScriptPoolManager::surroundDefenseQueue);
}

Ref<SurroundParent> GenSurroundLightsaberParentBullet() {
    return GenHolder<SurroundLightsaberParent>(&ScriptPoolManager::surroundLightsaberQueue);
}

template <class T>
Ref<T> CreateSurroundBullet(Handle<SceneObject> original, Role owner, int layer, SkillRef skill, float offsetAngle) {
    Ref<T> weapon = GenOneBullet<T>(original);
    weapon->sceneObject()->SetLayer(layer);
    weapon->transform->Rotate({0, offsetAngle, 0});
    weapon->sceneObject()->SetActive(true);
    weapon->Init(owner, nullptr, owner->GetForward(), skill);
    return weapon;
}

template <class T>
void AttachPair(Ref<SurroundParent>& slot, Ref<SurroundParent> (*genHolder)(), Handle<SceneObject> original, Role owner,
                int layer, SkillRef skill, float firstAngle) {
    // A slot may still hold a ring that has been destroyed, so that is replaced just like an empty
    // one.
    if (!slot || slot->IsDestroy()) slot = genHolder();
    const Ref<SurroundParent> holder = slot;
    // Set before the weapons join, because the lightsaber ring reads its owner's position while it
    // lays them out.
    holder->owner = owner;
    const Ref<T> first = CreateSurroundBullet<T>(original, owner, layer, skill, firstAngle);
    // The second weapon is yawed half a turn from the first: 90 for one gives -90 for the other.
    holder->AddChildren(first, CreateSurroundBullet<T>(original, owner, layer, skill, firstAngle - 180));
}

}  // namespace

void GiveObject(Bullet& bullet, Handle<SceneObject> original) {
    bullet.SetSceneObject(ObjectPoolManager::GetObject(original, false));
}

Handle<SceneObject> Launch(Ref<Bullet> bullet, const Shot& shot, Role target, std::optional<Vec3> targetPos) {
    const Handle<Transform> muzzle = shot.shooter->Muzzle();
    const Vec3 direction = AngleAxis(shot.angle, kUp) * shot.forward;
    Vec3 position = muzzle->position() + Normalized(Cross(kUp, direction)) * shot.offx;
    // When the muzzle is the shooter's own transform, the height comes from its scale: a z scale
    // of 2 starts the shot at 3.
    if (muzzle == shot.shooter->transform()) position.y = 1.5f * muzzle->lossyScale().z;

    GiveObject(*bullet, shot.original);
    // The bullet joins the list as the last step, so a failure before that leaves no entry behind.
    // Its object is collected and its state cleared before the error goes on to the caller.
    try {
        bullet->transform->SetPosition(position);
        bullet->transform->SetForward(direction);
        bullet->sceneObject()->SetActive(true);
        bullet->Init(shot.shooter, target, direction, shot.skill);
        // Comes after `Init`, in the same order in which `BulletThrow::Init` aims at a role: the
        // arc is worked out on top of the base set-up.
        if (targetPos) bullet->SetTarget(*targetPos);
        Service<ScriptPoolManager>().scriptList->Add(bullet);
    } catch (const Error&) {
        bullet->CollectSceneObject();
        bullet->Clear();
        throw;
    }
    return bullet->sceneObject();
}

void CreateRandomBomb(Handle<SceneObject> original, Role owner, Vec3 targetPos, SkillRef skill) {
    if (original) GenOneBullet<RandomBomb>(original)->Init(owner, targetPos, std::move(skill));
}

void CreateSurround(Handle<SceneObject> original, Role owner, int layer, SkillRef skill) {
    AttachPair<SurroundBullet>(owner->surroundParent, GenSurroundParentBullet, original, owner, layer, skill, 0);
}

void CreateSurroundDefense(Handle<SceneObject> original, Role owner, int layer, SkillRef skill) {
    AttachPair<SurroundDefense>(owner->surroundDefenseParent, GenSurroundDefenseParentBullet, original, owner, layer,
                                skill, 90);
}

void CreateSurroundLightsaber(Handle<SceneObject> original, Role owner, int layer, SkillRef skill) {
    AttachPair<SurroundBullet>(owner->surroundLightsaberParent, GenSurroundLightsaberParentBullet, original, owner,
                               layer, skill, 0);
}

}  // namespace BulletManager
