/*
 * Takes a projectile from its launch to its return to the pool. `Init` mixes the shooter's battle
 * data with the skill's bonuses, `Update` steers it and passes the frame's step to
 * `DetectRayCast`, and `destroyBullet` fades the trail, sets off any explosion and hands the
 * script back. Objects are reused, so `Init` and `Clear` both drop what an earlier flight left.
 * Hits can call back into the projectile, so the ending is guarded to run once.
 */
#include "battle/projectiles/bullet.h"

#include "battle/global_manager.h"
#include "battle/projectiles/area_projectiles.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/projectiles/skill_effect_manager.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "core/audio/audio_manager.h"
#include "core/game_main.h"
#include "core/pools/list_pool_util.h"
#include "core/pools/object_pool_manager.h"
#include "core/timers/timer_mgr.h"
#include "engine/base/prefetch.h"
#include "engine/base/random.h"
#include "engine/scene/clock.h"
#include "resources/mapping_data.h"

// A projectile's life from the muzzle to the pool. What it meets on the way is in bullet_sweep.cpp.

namespace {

/// In unscaled time, so also during a pause.
void CollectAfter(Handle<SceneObject> object, Seconds delay) {
    TimerMgr<Handle<SceneObject>>::Inst().AddTimer(SkillEffectManager::CollectObject, object, nullptr, nullptr, delay,
                                                   1, false);
}

}  // namespace

// Keeps the transform at hand for the per-frame work, and empties it together with the object.
void Bullet::SetSceneObject(Handle<SceneObject> object) {
    ScriptPoolBase::SetSceneObject(object);
    transform = object ? object->transform() : nullptr;
}

// The scene object must be set beforehand, as its position is read at once. The shooter, the skill
// and the skill's `attr` must not be null. A null target is allowed and leaves tracking as it was.
void Bullet::Init(Role shooter, Role target, Vec3 forward, SkillRef fired) {
    const Vec3 position = transform->position();
    const DataStruct::BattleAttributes& bonus = *fired->attr;
    owner = shooter;
    skill = fired;
    startTime = Time::Now();
    battleData = owner->GetBattleData();
    reflectNum = battleData->reflect + bonus.reflect;
    canPiere = battleData->pierce || bonus.pierce;
    flyBack = skill->flyBack;
    // One catapult from the shooter and one from the skill give a count of 4.
    catapultTimes = 2 * (battleData->catapult + bonus.catapult);
    speed = battleData->bulletSpeed + bonus.bulletSpeed;
    dir = Normalized(forward);
    speedScale = 0;
    isLine = !isBulletThrow() && !isSurroundBullet();
    ending_ = false;

    if (target) {
        trackingTarget = target;
        // The factors add up as a percentage: a sum of 0 never tracks, and 100 always does.
        enableTracking = Random::Range(1, 100) <= battleData->trackingFactor + bonus.trackingFactor;
    }
    coAutoDestroy.Stop();
    // A `liveTime` below 1 means no time limit, so the projectile must end in another way.
    if (liveTime >= 1) coAutoDestroy = GameMain::instance()->StartRoutine(AutoDestroy());
    SetLayer(bonus.bulletLayer);
    hitEff = skill->hitEffect;
    colliderRadius = skill->colliderRadius;
    useCollider = colliderRadius > 0;
    magnitudeDis = colliderRadius * colliderRadius;
    // One unit behind the start along the flight, so the previous position differs from the
    // current one from the first frame on.
    lastPositon = position - dir;

    ReleaseTrail();
    // Trails are for the player's shots alone. A skill without its own trail gets the common one.
    if (owner->isPlayer())
        TakeTrail(skill->trailObj ? skill->trailObj : ObjectResData::GetResByID("fx_Trail"), position);
}

Routine Bullet::AutoDestroy() {
    co_await GameDelay(static_cast<Seconds>(liveTime));
    destroyBullet(nullptr);
}

void Bullet::Update() {
    if (enableTracking || flyingBack) Steer();
    // Steering can end the flight when a returning projectile reaches its owner, and then there is
    // nothing left to move.
    if (collected()) return;

    const Seconds delta = Time::Delta();
    speedScale += AddSpeed() / 100 * delta;
    // The gain in speed builds up over time. With an `AddSpeed` of 50, `speedScale` reaches 0.5
    // after one second, so a shooter's `bulletSpeed` of 10 adds 5 units per second.
    const float step = (speed + (battleData ? battleData->bulletSpeed * speedScale : 0)) * delta;
    // A speed that has dropped below zero stops the projectile, unless its skill lets it fly back.
    DetectRayCast(step < 0 && !flyBack ? 0 : step);
    // The trail is an object of its own and has to be moved along. This comes after the sweep,
    // which may have ended the flight and let go of the trail.
    if (trailObj && sceneObject()->activeSelf()) trailObj->transform()->SetPosition(transform->position());
}

// Works in two stages: a far call fetches the projectile itself, and a near call then reads its
// pointers to fetch what they lead to. `trailTransform_` is kept so that this need not go through
// the trail object.
void Bullet::Prefetch(bool near) const {
    if (!near) return ::Prefetch(this);
    ::Prefetch(sceneObject().Get());
    ::Prefetch(transform.Get());
    ::Prefetch(trailTransform_.Get());
}

void Bullet::Steer() {
    constexpr float trackingStrength = 0.017f;
    const Vec3 position = transform->position();
    if (!flyingBack) {
        // Tracking ends for good once the target is gone or dead, and the projectile flies on in
        // its last direction.
        enableTracking = trackingTarget && !trackingTarget->hasDead;
        // Each call turns the direction 1.7 percent of the way towards the target, which makes a
        // wide curve and not a sharp turn.
        if (enableTracking) Head(Lerp(dir, Normalized(trackingTarget->GetBulletPos() - position), trackingStrength));
    } else if (owner && owner->isActive()) {
        const Vec3 way = owner->GetBulletPos() - position;
        Head(way);
        // Back within one unit of its owner the flight ends. The player is passed as the role that
        // an explosion is to spare.
        if (SqrMagnitude(way) < 1) destroyBullet(Service<Data>().playerControl);
    }
}

void Bullet::Head(Vec3 direction) {
    dir = Normalized(direction);
    if (!collected()) transform->SetForward(dir);
}

void Bullet::setPos(Vec3 position) {
    if (!collected()) transform->SetPosition(position);
}

// Picks one of the weapon's sounds at random. No list, an empty list or an empty name means
// silence.
void Bullet::PlaySound(int id) {
    const ListRef<std::string> names = Configs::weapons()->At(id)->resBulletSound;
    if (!names || names->Empty()) return;
    const std::string name = names->At(Random::Range(0, names->Count()));
    if (!name.empty()) AudioManager::PlaySound(name);
}

// The effect is planted before the projectile ends, while its position can still be read, and it
// goes back to the pool after one second.
void Bullet::hitEffect(bool destroy, Role role) {
    if (owner && hitEff) {
        if (const auto placed = SkillEffectManager::PlantEffectInScene(hitEff, transform->position()))
            CollectAfter(placed, 1);
    }
    if (destroy) destroyBullet(role);
}

void Bullet::destroyBullet(Role role) {
    // The order matters: `ending_` is set only when the other tests have passed, so a call that is
    // turned away does not block a later one. Once set, it stops a hit in `Explode` from starting
    // the ending again.
    if (!GlobalManager::inBattle() || !skill || collected() || std::exchange(ending_, true)) return;
    // Keeps the projectile alive to the end of this function, even if the pool or a hit lets go of
    // the last other reference.
    const Ref<Bullet> kept = this;
    coAutoDestroy.Stop();
    FadeTrail();
    // A failing rule must not leave a projectile that can never end.
    if (skill->boomRange > 0) Guarded([&] { Explode(role); });

    skill = nullptr;
    trackingTarget = nullptr;
    battleData = nullptr;
    if (App::IsPlaying()) ScriptPoolManager::CollectScript(this);
}

// Leaves a burning area if the skill has one, then hits those in range. The shooter and skill are
// copied first, since a hit may clear the projectile's own. A player's shot strikes enemies except
// `spared`, and an enemy's shot strikes the player.
void Bullet::Explode(Role spared) {
    const Vec3 position = transform->position();
    const Role shooter = owner;
    const SkillRef fired = skill;
    if (fired->DOT > 0 && fired->DOTeffect) Guarded([&] { MakeRef<DOTBullet>()->Init(shooter, fired, position); });
    if (!shooter) return;

    if (shooter->isPlayer()) {
        const RoleList victims = RoleListPoolUtil::FromPool();
        if (const Handle<MonsterManager> roster = MonsterManager::instance())
            roster->GetEnemiesInRange(position, fired->boomRange, victims, spared);
        for (const Role victim : *victims) victim->OnHit(shooter, this, fired);
        RoleListPoolUtil::ToPool(victims);
    } else if (const Role player = Service<Data>().playerControl) {
        // Measured on the ground plane, so a blast high above the player reaches as far as one at
        // the feet.
        if (Distance(OnGround(position), player->GetXZPos()) <= fired->boomRange) player->OnHit(shooter, this, fired);
    }
}

// Takes the trail back at once, without a fade. After a normal ending the trail has already been
// handed to its timer, and nothing is left to release.
void Bullet::Clear() {
    if (sceneObject() && !collected()) sceneObject()->SetActive(false);
    coAutoDestroy.Stop();
    ReleaseTrail();
    hits.clear();
    owner = nullptr;
}

void Bullet::TakeTrail(Handle<SceneObject> original, Vec3 position) {
    // Shown only once it is in place, so that it draws no streak from where it was parked.
    trailObj = ObjectPoolManager::GetObject(original, false);
    if (!trailObj) return;
    trailTransform_ = trailObj->transform();
    trailObj->transform()->SetPosition(position);
    trailObj->SetActive(true);
}

void Bullet::FadeTrail() {
    trailTransform_ = nullptr;
    // The field is emptied as the timer takes the object, so a later `ReleaseTrail` cannot return
    // the same trail a second time.
    if (trailObj) CollectAfter(std::exchange(trailObj, nullptr), 2);
}

void Bullet::ReleaseTrail() {
    trailTransform_ = nullptr;
    if (trailObj) ObjectPoolManager::CollectObject(std::exchange(trailObj, nullptr));
}
