#include "battle/bindings/bindings.h"
#include "battle/projectiles/area_projectiles.h"
#include "battle/projectiles/bullet_kinds.h"
#include "battle/projectiles/lightning.h"
#include "battle/projectiles/orbit_weapons.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/projectiles/skill_effect_manager.h"

namespace {

/// The runner walks its collections every frame and when a battle ends, so a script may replace one only
/// with another of the same kind.
template <class V>
auto Replace(V ScriptPoolManager::*field, std::string_view name) {
    return [field, name](V collection) {
        if (!collection) throw Error("ScriptPoolManager.{} must be a {}, not nil", name, Lua::Converter<V>::Name());
        Service<ScriptPoolManager>().*field = std::move(collection);
    };
}

template <class V>
auto Read(V ScriptPoolManager::*field) {
    return [field]() -> const V& { return Service<ScriptPoolManager>().*field; };
}

#define COLLECTION(name) StaticProperty(#name, Read(&ScriptPoolManager::name), Replace(&ScriptPoolManager::name, #name))

void BindRunner(Lua::State& lua) {
    lua.Class<ScriptPoolBase>("ScriptPoolBase")
        .Field("owner", &ScriptPoolBase::owner)
        .Field("skill", &ScriptPoolBase::skill)
        .Property("sceneObject", &ScriptPoolBase::sceneObject, &ScriptPoolBase::SetSceneObject)
        .Method("Init", &ScriptPoolBase::Init)
        .Method("Update", &ScriptPoolBase::Update)
        .Method("Clear", &ScriptPoolBase::Clear);
    lua.Namespace("ScriptPoolManager")
        .COLLECTION(scriptPool)
        .COLLECTION(scriptList)
        .COLLECTION(bulletShell)
        .COLLECTION(surroundQueue)
        .COLLECTION(surroundDefenseQueue)
        .COLLECTION(surroundLightsaberQueue)
        .Function("SetActive", ScriptPoolManager::SetActive)
        .Function("Clear", ScriptPoolManager::Clear)
        .Function("CollectScript", ScriptPoolManager::CollectScript)
        .Function("CreateBulletShell", ScriptPoolManager::CreateBulletShell)
        .Function("GenLightningScript", ScriptPoolManager::GenLightningScript);
#undef COLLECTION
    lua.Namespace("SkillEffectManager")
        .Function("PlantEffectInScene", SkillEffectManager::PlantEffectInScene)
        .Function("Clear", SkillEffectManager::Clear)
        .Function("CollectObject", SkillEffectManager::CollectObject)
        .Function("DelayCollectObject", SkillEffectManager::DelayCollectObject);
}

void BindBullets(Lua::State& lua) {
    lua.Class<Bullet, ScriptPoolBase>("Bullet")
        .Constructor<>()
        .Method("Init", [](Bullet& b, Role owner, Role target, Vec3 forward,
                           SkillRef skill) { b.Init(owner, target, forward, skill); })
        .Method("PlaySound", &Bullet::PlaySound)
        .Method("SetTarget", &Bullet::SetTarget)
        .Field("dir", &Bullet::dir)
        .Field("catapultTimes", &Bullet::catapultTimes)
        .Field("battleData", &Bullet::battleData)
        .Field("isLine", &Bullet::isLine)
        .Field("useCollider", &Bullet::useCollider)
        .Field("colliderRadius", &Bullet::colliderRadius)
        .Field("magnitudeDis", &Bullet::magnitudeDis)
        .Field("transform", &Bullet::transform)
        .Getter("isBulletThrow", &Bullet::isBulletThrow)
        .Getter("isSurroundBullet", &Bullet::isSurroundBullet);
    lua.Class<BulletThrow, Bullet>("BulletThrow").Constructor<>();
    lua.Class<CurveBullet, Bullet>("CurveBullet").Constructor<>();
    lua.Class<RandomTargetBullet, Bullet>("RandomTargetBullet").Constructor<>();
    lua.Class<RandomBomb, Bullet>("RandomBomb")
        .Constructor<>()
        .Method("Init", [](RandomBomb& b, Role owner, Vec3 pos, SkillRef skill) { b.Init(owner, pos, skill); })
        .Method("ClearBomb", &RandomBomb::ClearBomb);
    lua.Class<DOTBullet, Bullet>("DOTBullet")
        .Constructor<>()
        .Method("Init", [](DOTBullet& b, Role owner, SkillRef skill, Vec3 pos) { b.Init(owner, skill, pos); })
        .Method("Update", &DOTBullet::Burn);
}

void BindOrbitWeapons(Lua::State& lua) {
    lua.Class<SurroundParent>("SurroundParent");
    lua.Class<SurroundBullet, Bullet>("SurroundBullet")
        .Constructor<>()
        .Field("parent", &SurroundBullet::parent)
        .Method("Destroy", &SurroundBullet::Destroy);
    lua.Class<SurroundDefense, Bullet>("SurroundDefense")
        .Constructor<>()
        .Field("parent", &SurroundDefense::parent)
        .Method("Destroy", &SurroundDefense::Destroy);
}

}  // namespace

void BindProjectiles(Lua::State& lua) {
    BindRunner(lua);
    BindBullets(lua);
    BindOrbitWeapons(lua);
    lua.Class<ChainLightning, ScriptPoolBase>("ChainLightning")
        .Field("detail", &ChainLightning::detail)
        .Field("displacement", &ChainLightning::displacement)
        .Field("EndPostion", &ChainLightning::EndPostion)
        .Field("StartPosition", &ChainLightning::StartPosition)
        .Field("yOffset", &ChainLightning::yOffset)
        .Field("lastTime", &ChainLightning::lastTime)
        .Method("Init", [](ChainLightning& bolt, Vec3 end, Vec3 start) { bolt.Init(end, start); })
        .Method("Clear", &ChainLightning::Hide);
}
