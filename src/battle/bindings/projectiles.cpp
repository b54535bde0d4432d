/*
 * Registers the projectile runner, the bullet kinds, the orbiting weapons, the lightning bolt and
 * the effect helper with Lua. Classes expose fields and methods of single projectiles, while the
 * two namespaces reach shared state through static functions and, for the runner's collections,
 * through accessors that look up the service on each use. A `Note` describes the entry just before
 * it; where the entry takes parameters, their names come first. The texts quote numbers and
 * behaviour from the C++ classes, and the compiler does not compare the two, so a change there
 * needs a matching change here.
 */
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
    // `name` is only a view, kept for as long as the binding lives. That works because
    // `COLLECTION` passes a string literal; a temporary string would leave it dangling.
    return [field, name](V collection) {
        // Throws before the assignment, so a refused value leaves the old collection in place.
        // Setting `scriptList` to nil, for example, raises an error that begins
        // "ScriptPoolManager.scriptList must be a", at the script's own line of work and not later
        // in the runner.
        if (!collection) throw Error("ScriptPoolManager.{} must be a {}, not nil", name, Lua::Converter<V>::Name());
        Service<ScriptPoolManager>().*field = std::move(collection);
    };
}

template <class V>
auto Read(V ScriptPoolManager::*field) {
    // The explicit return type matters: without it the lambda would return a copy of the field.
    // The service is looked up on each read, so a script sees the present collection even after a
    // replacement.
    return [field]() -> const V& { return Service<ScriptPoolManager>().*field; };
}

// Takes the Lua name, the member and the name in the error text from one word, so they cannot
// drift apart. It is written after a dot: `.COLLECTION(scriptPool)` becomes
// `.StaticProperty("scriptPool", ...)` with its reader and its writer.
#define COLLECTION(name) StaticProperty(#name, Read(&ScriptPoolManager::name), Replace(&ScriptPoolManager::name, #name))

void BindRunner(Lua::State& lua) {
    // What is registered here is shared by the bullets and the lightning bolt, which name this
    // class as their base. It has no constructor, so scripts meet it through those kinds.
    lua.Class<ScriptPoolBase>("ScriptPoolBase")
        .Field("owner", &ScriptPoolBase::owner)
        .Note("the role that fired it, the attacker of its hits; it may be nil or destroyed by the time it hits")
        .Field("skill", &ScriptPoolBase::skill)
        .Note("the skill that it serves")
        .Property("sceneObject", &ScriptPoolBase::sceneObject, &ScriptPoolBase::SetSceneObject)
        .Note("the pooled object that it moves; it goes back to the pool when the projectile ends")
        .Method("Init", &ScriptPoolBase::Init)
        .Note("does nothing")
        .Method("Update", &ScriptPoolBase::Update)
        .Note("one frame of its flight; the runner calls it")
        .Method("Clear", &ScriptPoolBase::Clear)
        .Note("forgets what it was doing, so that it can be used again");
    // The collections are the runner's own, not snapshots: what a script changes or replaces is
    // what the runner walks next. To end one projectile, `CollectScript` does both halves of the
    // work, pooling the object and taking it off the runner; removing it from `scriptList` by hand
    // does only the second.
    lua.Namespace("ScriptPoolManager")
        .COLLECTION(scriptPool)
        .Note("the projectiles kept for another flight, by kind")
        .COLLECTION(scriptList)
        .Note("the projectiles in flight, which the runner steps each frame, last to first")
        .COLLECTION(bulletShell)
        .Note("the empty shells lying about, with when each flew out; each goes back to the pool 2 seconds later")
        .COLLECTION(surroundQueue)
        .Note("the holders of circling blades, which the runner turns")
        .COLLECTION(surroundDefenseQueue)
        .Note("the holders of circling shields")
        .COLLECTION(surroundLightsaberQueue)
        .Note("the holders of circling lightsabers")
        .Function("SetActive", ScriptPoolManager::SetActive)
        .Note("active", "starts the runner, or stops it and clears it (false)")
        .Function("Clear", ScriptPoolManager::Clear)
        .Note("ends every projectile, shell and holder, and returns their objects to the pool")
        .Function("CollectScript", ScriptPoolManager::CollectScript)
        .Note("script", "ends the projectile `script`: its object goes back to the pool and it leaves the runner")
        .Function("CreateBulletShell", ScriptPoolManager::CreateBulletShell)
        .Note("count, template, position, forward",
              "throws `count` empty shells of `template` out at `position`, facing `forward`")
        .Function("GenLightningScript", ScriptPoolManager::GenLightningScript)
        .Note("a new lightning bolt of the object \"fx_Thunder\", in the runner; start it with its `Init`");
#undef COLLECTION
    // Callers must expect nil from `PlantEffectInScene`. If an effect was shown and is asked for
    // again 0.5 away and 0.05 seconds later, both limits (0.8 and 0.1) are met and nothing is
    // shown. `Clear` drops that memory, so the same request would then succeed.
    lua.Namespace("SkillEffectManager")
        .Function("PlantEffectInScene", SkillEffectManager::PlantEffectInScene)
        .Note("effect, position",
              "shows a copy of the template `effect` at `position` and returns it; nil when one was shown within "
              "0.8 of there in the last 0.1 second")
        .Function("Clear", SkillEffectManager::Clear)
        .Note("forgets where each effect was last shown")
        .Function("CollectObject", SkillEffectManager::CollectObject)
        .Note("effect", "returns a shown effect to the pool")
        .Function("DelayCollectObject", SkillEffectManager::DelayCollectObject)
        .Note("effect, delay", "returns a shown effect to the pool after `delay` seconds of game time");
}

void BindBullets(Lua::State& lua) {
    // `Init` goes through a lambda here and in the kinds below, which fixes the parameters that
    // scripts must pass. A plain member pointer would be ambiguous if `Init` were overloaded, and
    // would lose any default arguments.
    lua.Class<Bullet, ScriptPoolBase>("Bullet")
        .Constructor<>()
        .Note("a projectile that is in no flight yet; `ScriptPoolManager` and the roles' attacks make those that fly")
        .Method("Init", [](Bullet& b, Role owner, Role target, Vec3 forward,
                           SkillRef skill) { b.Init(owner, target, forward, skill); })
        .Note("owner, target, forward, skill",
              "starts the flight from where its object stands along `forward`, as `owner`'s with its battle data "
              "and `skill`'s layer, speed and bonuses, tracking `target` by chance if given")
        .Method("PlaySound", &Bullet::PlaySound)
        .Note("id", "plays one of the `resBulletSound` of row `id` of `Configs.weapons`; a missing row raises")
        .Method("SetTarget", &Bullet::SetTarget)
        .Note("position", "aims a thrown projectile at the ground below `position`; a straight one ignores it")
        .Field("dir", &Bullet::dir)
        .Note("the way that it flies, of length 1")
        .Field("catapultTimes", &Bullet::catapultTimes)
        .Note("how often it may still leap on to another enemy")
        .Field("battleData", &Bullet::battleData)
        .Note("its owner's battle data, taken when it was fired")
        .Field("isLine", &Bullet::isLine)
        .Note("whether it flies straight: neither thrown nor circling")
        .Field("useCollider", &Bullet::useCollider)
        .Note("whether it also hits what comes within `colliderRadius` of it")
        .Field("colliderRadius", &Bullet::colliderRadius)
        .Note("that radius")
        .Field("magnitudeDis", &Bullet::magnitudeDis)
        .Note("the squared distance within which it hits the hero")
        .Field("transform", &Bullet::transform)
        .Note("its object's transform")
        .Getter("isBulletThrow", &Bullet::isBulletThrow)
        .Note("whether it is thrown in an arc")
        .Getter("isSurroundBullet", &Bullet::isSurroundBullet)
        .Note("whether it circles its owner");
    // This kind and the next two add just a constructor; their fields and methods are those
    // registered for `Bullet`.
    lua.Class<BulletThrow, Bullet>("BulletThrow").Constructor<>().Note("a shell that is in no flight yet");
    lua.Class<CurveBullet, Bullet>("CurveBullet").Constructor<>().Note("a swerving bolt that is in no flight yet");
    lua.Class<RandomTargetBullet, Bullet>("RandomTargetBullet")
        .Constructor<>()
        .Note("a shell thrown at a role, in no flight yet");
    lua.Class<RandomBomb, Bullet>("RandomBomb")
        .Constructor<>()
        .Note("a bomb that is not dropped yet")
        .Method("Init", [](RandomBomb& b, Role owner, Vec3 pos, SkillRef skill) { b.Init(owner, pos, skill); })
        .Note("owner, position, skill",
              "drops the bomb of `skill` at `position` for `owner`: it strikes and is cleared when the skill's "
              "`randomBomb` says")
        .Method("ClearBomb", &RandomBomb::ClearBomb)
        .Note("hides the bomb");
    // Mind the argument order: `Init` takes the skill before the position, while that of
    // `RandomBomb` takes the position first. `Update` also differs from the base class: there it
    // is one frame's step, here it is bound to `Burn`, a routine that lasts until the patch ends.
    // Calling it after `Init` would therefore start a second routine beside the first.
    lua.Class<DOTBullet, Bullet>("DOTBullet")
        .Constructor<>()
        .Note("a burning patch that is not laid yet")
        .Method("Init", [](DOTBullet& b, Role owner, SkillRef skill, Vec3 pos) { b.Init(owner, skill, pos); })
        .Note("owner, skill, position",
              "lays the patch of `skill` (its `DOTeffect`, for `DOT` seconds) on the ground at `position`; it "
              "burns the hero once a second while the hero stands within the skill's `boomRange`")
        .Method("Update", &DOTBullet::Burn)
        .Note("the routine that burns the hero until the patch ends; `Init` already runs one");
}

void BindOrbitWeapons(Lua::State& lua) {
    // Registered without members or a constructor: scripts can hold a holder and pass it on, but
    // not build one or look inside.
    lua.Class<SurroundParent>("SurroundParent");
    lua.Class<SurroundBullet, Bullet>("SurroundBullet")
        .Constructor<>()
        .Note("a circling blade that is on no ring yet")
        .Field("parent", &SurroundBullet::parent)
        .Note("the holder that it circles with")
        .Method("Destroy", &SurroundBullet::Destroy)
        .Note("takes the blade off its ring and destroys it; the others keep their places");
    lua.Class<SurroundDefense, Bullet>("SurroundDefense")
        .Constructor<>()
        .Note("a circling shield that is on no ring yet")
        .Field("parent", &SurroundDefense::parent)
        .Note("the holder that it circles with")
        .Method("Destroy", &SurroundDefense::Destroy)
        .Note("takes the shield off its ring and destroys it");
}

}  // namespace

// The order keeps each base ahead of the classes that name it: `ScriptPoolBase` is registered in
// `BindRunner`, `Bullet` in `BindBullets`, and the orbiting weapons build on `Bullet`.
void BindProjectiles(Lua::State& lua) {
    BindRunner(lua);
    BindBullets(lua);
    BindOrbitWeapons(lua);
    // Has no constructor; a script gets a bolt from `GenLightningScript` and then calls `Init`.
    // The end comes first there, so a bolt from A to B is `Init(B, A)`. `Clear` is bound to
    // `Hide`, not to the `Clear` that the base class registers.
    lua.Class<ChainLightning, ScriptPoolBase>("ChainLightning")
        .Field("detail", &ChainLightning::detail)
        .Note("the smallest bend that is split again (0.8); a smaller one draws a finer bolt")
        .Field("displacement", &ChainLightning::displacement)
        .Note("how far the first bend may stray (1.5)")
        .Field("EndPostion", &ChainLightning::EndPostion)
        .Note("where the bolt ends")
        .Field("StartPosition", &ChainLightning::StartPosition)
        .Note("where the bolt starts")
        .Field("yOffset", &ChainLightning::yOffset)
        .Note("how far both ends are raised (0)")
        .Field("lastTime", &ChainLightning::lastTime)
        .Note("how long the bolt shows, in seconds (0.15)")
        .Method("Init", [](ChainLightning& bolt, Vec3 end, Vec3 start) { bolt.Init(end, start); })
        .Note("ending, starting",
              "shows the bolt from `starting` to `ending` (the end comes first), redrawn each "
              "frame with new bends")
        .Method("Clear", &ChainLightning::Hide)
        .Note("hides the bolt");
}
