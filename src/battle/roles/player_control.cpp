/*
 * Runs the hero through a stage: birth, movement state, firing, reloading and touch damage.
 * LateUpdate advances the timers, and while the hero stands still and can attack, RunFireCycle
 * turns it toward the roster's locked enemy and starts AimAndFire each time attackTime runs out. A
 * touch switches collision detection off until a timer or a cleared stage restores it. OnEnable
 * has to come first, since it finds the body that the fire cycle turns and the animator.
 */
#include "battle/roles/player_control.h"

#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/ani_id.h"
#include "battle/roles/monster_manager.h"
#include "battle/skill_manager.h"
#include "battle/stage/map_manager.h"
#include "core/event_center.h"
#include "core/game_main.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "resources/mapping_data.h"

namespace {

// How long collisions stay off after an enemy's touch.
constexpr Seconds _totalColliderEffectTime = 2;
constexpr Seconds _totalRelodGunTime = 0.85f;
// The least time between two reload sounds, not between two reloads.
constexpr Seconds _totalRelodGunCDTime = 3;
constexpr Seconds kStandSkillPeriod = 2;

}  // namespace

void PlayerControl::Describe(Description<PlayerControl>& d) {
    d.Base<RoleControlBase>()
        .Field("cam_view_half_size", &PlayerControl::cam_view_half_size)
        .Field("cameraFollow", &PlayerControl::cameraFollow)
        .Field("openShake", &PlayerControl::openShake)
        .Field("damageInterval", &PlayerControl::damageInterval);
}

void PlayerControl::SetPlayerData(Ref<DataStruct::PlayerBattleData> data) {
    battleData = data;
    // Kept as the base for the animation speed in AimAndFire, so later changes to fireRate can be
    // measured against it.
    if (data) originalFireRate = data->fireRate;
}

void PlayerControl::OnEnable() {
    EventCenter& events = Service<EventCenter>();
    // Each handler added here needs its counterpart in OnDisable, or a disabled hero would still
    // be called.
    events.moveAction.Add({this, &PlayerControl::Move});
    events.endMove.Add({this, &PlayerControl::EndMove});
    events.allmonsterDie.Add({this, &PlayerControl::ResetEvent});

    const Handle<Camera> camera = GameMain::mainCamera();
    cameraRoot = camera ? camera->transform()->parent() : nullptr;
    body = transform()->Find("body");
    if (!body || !controller()) throw Error("the hero \"{}\" needs a child \"body\" and a CharacterController", name());
    animator = body->sceneObject()->Get<Animator>();
    colliderRadius = controller()->radius();
}

void PlayerControl::OnDisable() {
    EventCenter& events = Service<EventCenter>();
    events.moveAction.Remove({this, &PlayerControl::Move});
    events.endMove.Remove({this, &PlayerControl::EndMove});
    events.allmonsterDie.Remove({this, &PlayerControl::ResetEvent});
}

void PlayerControl::Start() {
    SetLayer(Service<Layers>().myWalk);
    _enableRandomAttackTarget = true;
    GetRoleCollider();
    _currentColliderTime = 0;
}

void PlayerControl::OnDestroy() {
    RoleControlBase::OnDestroy();
    if (muzzleObj) muzzleObj->Destroy();
    // This routine was started on GameMain and not on the hero, so it has to be stopped by hand.
    coStand.Stop();
}

void PlayerControl::Init(bool playBirth, bool initSkill) {
    StartTimedRoutine(this, InitForStage(playBirth, initSkill));
}

Routine PlayerControl::InitForStage(bool playBirth, bool initSkill) {
    _attackOver = true;
    _playReloadAuidoCD = false;
    Init();
    if (playBirth) SkillManager::InitRoleAttributes(battleData);
    enableMove = false;
    InitCameraMax();
    // Only the depth is taken from the hero; x goes to the middle and the height stays.
    if (cameraRoot) cameraRoot->SetPosition({0, cameraRoot->position().y, GetPos().z});

    if (playBirth) {
        // In milliseconds, and RunFireCycle counts it down only while the hero stands and can
        // attack, so its first shot comes after at least 1.5 s of that.
        attackTime = 1500;
        SetBirth();
        co_await RealDelay(0.5f);
        PlayLoadGunAudio();
    }
    // Drops a direction that was set during the birth, so the hero does not walk off by itself.
    moveDir = kZero;
    enableMove = true;
    if (!initSkill) co_return;
    // The reset has to come first: it clears running, which the trigger then sets. In the reverse
    // order the ticks would pass without effect.
    ResetStandSkills();
    TriggerStandSkills();
}

void PlayerControl::LateUpdate() {
    // Runs before the return below, so the touch and reload states are settled even when the hero
    // has died.
    ProgressTiming();
    if (GlobalManager::pause() || isDie()) return;
    isMoving = moveDir != kZero;
    if (!isMoving && canAttack()) RunFireCycle();
    FollowWithCamera();
}

void PlayerControl::RunFireCycle() {
    // Whole milliseconds only: a frame of 16.7 ms takes off 16, and one shorter than 1 ms takes
    // off nothing.
    attackTime -= std::trunc(Time::Delta() * 1000);
    const Enemy target = MonsterManager::instance() ? MonsterManager::instance()->lockEnemy : nullptr;
    if (!target || target->isDie()) {
        SetReloadGunEvent(true);
        return SetSkillAnimation(0, 1);
    }

    const Vec3 lookDir = Normalized(OnGround(target->GetPos() - GetPos()));
    // Measured from the z axis toward x, so a target straight along x gives 90 degrees.
    const float heading = std::atan2(lookDir.x, lookDir.z) * kRadToDeg;
    // While the shot is pending, each frame covers three tenths of the remaining turn. On the
    // frame of the shot the turn is completed at once, so the hero faces its target.
    const float turn = attackTime > 0 ? 0.3f : 1;
    body->SetLocalRotation(Lerp(body->localRotation(), Euler(0, heading, 0), turn));
    if (const Handle<Transform> gun = Gun()) gun->SetRotation(Lerp(gun->rotation(), Euler(-90, heading - 90, 0), turn));
    if (attackTime > 0) return;

    // Set before the attack, because AimAndFire replaces it with a longer time when there is an
    // aiming line.
    attackTime = battleData->fireRate;
    Attack(target, nullptr);
}

bool PlayerControl::IsFighting() const { return !isDie() && GlobalManager::inBattle(); }

bool PlayerControl::AllowAttack() {
    if (GlobalManager::pause() || !IsFighting()) return false;
    // Worked out afresh, so the answer does not depend on whether LateUpdate has run since moveDir
    // changed.
    isMoving = moveDir != kZero;
    return !isMoving && canAttack();
}

void PlayerControl::Attack(Enemy lockEnemy, SkillRef skill) {
    StartTimedRoutine(this, AimAndFire(lockEnemy, std::move(skill)));
}

Routine PlayerControl::AimAndFire(Enemy target, SkillRef skill) {
    // Marks that a reload is due; ProgressTiming advances one only while this is false.
    _attackOver = false;
    SetReloadGunEvent(false);
    if (!IsFighting() || !target->sceneObject()->activeSelf()) co_return;
    if (!skill) skill = battleData->curSkill;
    // A weapon that fires faster than it was designed to plays its animation faster too.
    const float animationSpeed =
        originalFireRate > 0 ? Clamp(2 - battleData->fireRate / originalFireRate, 1.0f, 2.0f) : 1;

    if (const auto aimTime = static_cast<float>(skill->showLineTime); aimTime > 0) {
        const ThisBattle battle;
        const int standingSince = atkIndex;
        BulletLineShow(true, nullptr, nullptr, skill);
        // The aiming time is added so that the usual pause still follows the bullet: a fireRate of
        // 800 with 200 of aiming makes 1000.
        attackTime = battleData->fireRate + aimTime;
        co_await RealDelay(FromMilliseconds(aimTime));
        // A changed atkIndex means that this attack no longer holds, so the shot is dropped.
        if (atkIndex != standingSince) co_return;
        BulletLineShow(false);
        // The battle or the target may have ended during the wait, and the target is used again
        // below.
        if (battle.IsOver() || !target) co_return;
    }
    // fireRate is the time between shots, so less is faster: 600 against an original 1000 plays at
    // 2 - 0.6 = 1.4. A slower weapon stays at 1.
    SetSkillAnimation(1, animationSpeed);
    if (hasDead) co_return;

    preCaculateWarning(skill);
    // The direction is measured after the wait, so the bullet heads for where the target is now.
    CreateBullteViaAttackType(target, battleData, OnGround(target->GetPos() - Muzzle()->position()), skill);
    StartShakeCamera();
    SkillManager::ReportAttack(this, skill);
    setMuzzleActive(false);
}

void PlayerControl::AttackRandomTarget(SkillRef skill) {
    if (!IsFighting() || isMoving || !canAttack() || !_enableRandomAttackTarget) return;
    StartTimedRoutine(this, AttackRandomTargetLater(skill ? skill : battleData->curSkill));
}

Routine PlayerControl::AttackRandomTargetLater(SkillRef skill) {
    _enableRandomAttackTarget = false;
    // Frees the next random attack on each way out, the early return included. It holds a Handle
    // because the hero may be gone by then.
    const ScopeExit restore([self = Handle(this)] {
        if (self) self->_enableRandomAttackTarget = true;
    });
    if (const ThisBattle battle; skill->fireDelay > 0) {
        co_await RealDelay(FromMilliseconds(static_cast<float>(skill->fireDelay)));
        if (battle.IsOver()) co_return;
    }
    DontAttack(false);
    skill->attr->bulletLayer = Service<Layers>().myBullet;
    const Handle<MonsterManager> roster = MonsterManager::instance();
    // The draw does not ask whether the enemy is active; AimAndFire gives up if its object is
    // switched off.
    if (const Enemy target = roster ? roster->GetRandomMonster(this, false) : nullptr) Attack(target, skill);
}

void PlayerControl::CreateLineBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    // The skill comes from the data that was passed, and from the hero's own only when there is
    // none.
    if (!skill) skill = (data ? data : battleData)->curSkill;
    skill->attr->bulletLayer = Service<Layers>().myBullet;
    RoleControlBase::CreateLineBullet(target, data, forward, skill);
}

void PlayerControl::OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) {
    RoleControlBase::OnHit(attacker, bullet, skill);
    // An attacker without bullet or skill counts as a touch. A strike that passes its skill, as
    // MoveEnemyControl does, is no touch.
    if (attacker && !bullet && !skill) CollisionDamage();
}

void PlayerControl::Die(Role attacker, SkillRef skill, Ref<Bullet> bullet) {
    Guarded([&] {
        if (Service<MapManager>().chapter == 0) {
            // In chapter 0 the hero does not die here: hit points of -30 become 1, and no death is
            // announced.
            battleData->curHp = std::max(battleData->curHp, 1);
            return;
        }
        RoleControlBase::Die(attacker, skill, bullet);
        setMuzzleActive(false);
        // Asked after the base has run, so the animation follows its outcome, while PlayerDie is
        // raised either way.
        if (isDie() && animator) animator->SetBool(AniID::death, true);
        Service<EventCenter>().PlayerDie();
    });
}

// The bound is inclusive: with an interval of 0.5 and a hit at 10.0, damage counts again from
// 10.5.
bool PlayerControl::RevDamage() const { return static_cast<float>(Time::Now()) - lastHitTime >= damageInterval; }

int PlayerControl::GetSkillCount(int skillID) const {
    const auto idOf = [](const SkillRef& skill) { return skill->id; };
    // A skill that is held twice counts as 2.
    return static_cast<int>(std::ranges::count(battleData->skills->items, skillID, idOf));
}

void PlayerControl::refreshBulletShell() {
    const std::string key = Configs::weapons()->At(weaponCfg->id)->resShell;
    // Without a key the previous shell is kept.
    if (!key.empty()) bulletShell = ObjectResData::GetResByID(key);
}

void PlayerControl::TriggerStandSkills() {
    // One routine is started and then kept; ResetStandSkills only clears running, which makes its
    // ticks idle.
    if (!coStand.IsRunning()) coStand = GameMain::instance()->StartRoutine(TickStandSkills());
    running = true;
}

void PlayerControl::ResetStandSkills() {
    if (std::exchange(running, false)) SkillManager::LuaSkillManagerResetStandSkills(this);
}

Routine PlayerControl::TickStandSkills() {
    while (true) {
        co_await GameDelay(kStandSkillPeriod);
        // Skips this tick and keeps the loop alive, so the skills resume at the next tick once the
        // pause is over.
        if (!running || GlobalManager::pause()) continue;
        SkillManager::LuaTriggerSkillManager(SkillManager::kStanding, this, nullptr, nullptr, nullptr);
    }
}

void PlayerControl::GetRoleCollider() {
    if (!_characterController) _characterController = sceneObject()->GetInChildren<CharacterController>();
}

void PlayerControl::setEnableCollider(bool enable) {
    GetRoleCollider();
    _characterController->SetDetectCollisions(enable);
}

void PlayerControl::CollisionDamage() {
    if (!IsFighting()) return;
    // The elapsed time is not reset here, so a second touch does not prolong the two seconds.
    _isColliderMonster = true;
    setEnableCollider(false);
}

void PlayerControl::ResetEnableColliderEvent() {
    _isColliderMonster = false;
    _currentColliderTime = 0;
    setEnableCollider(true);
}

void PlayerControl::ResetEvent(bool isAllDie) {
    if (!isAllDie || GlobalManager::pause() || isDie()) return;
    // A cleared stage ends the time without collisions at once instead of letting it run out.
    ResetEnableColliderEvent();
    LockingMapCheck();
    SetReloadGunEvent(false);
}

void PlayerControl::ProgressTiming() {
    if (_isColliderMonster && !IsFighting()) {
        _isColliderMonster = false;
        _currentColliderTime = _totalColliderEffectTime;
    } else if (_isColliderMonster) {
        _currentColliderTime += Time::Delta();
        if (_currentColliderTime >= _totalColliderEffectTime) ResetEnableColliderEvent();
    }

    // Counts only after a reload sound, and is wound up again to 3 s when it runs out.
    if (_playReloadAuidoCD) _currentReLoadCDTime -= Time::Delta();
    if (_playReloadAuidoCD && _currentReLoadCDTime <= 0) {
        _playReloadAuidoCD = false;
        _currentReLoadCDTime = _totalRelodGunCDTime;
    }
    // Needs both a missing target, for which RunFireCycle allows the reload, and a shot since the
    // last one.
    if (_allowReLoadGun && !_attackOver) ProgressReload();
}

void PlayerControl::ProgressReload() {
    if (!IsFighting()) return SetReloadGunEvent(false);
    _currentReLoadTime += Time::Delta();
    if (_currentReLoadTime < _totalRelodGunTime) return;
    _attackOver = true;
    _currentReLoadTime = 0;
    // The reload is complete in either case; the cooldown holds back only its sound.
    if (!std::exchange(_playReloadAuidoCD, true)) PlayReLoadGunAudio();
}

void PlayerControl::SetReloadGunEvent(bool enable) {
    const Handle<MonsterManager> roster = MonsterManager::instance();
    _allowReLoadGun = enable && !(roster && roster->MonsterIsCleaned());
    // Progress is dropped only when reloading is off, so RunFireCycle can ask for it each frame
    // without restarting the 0.85 s.
    if (!_allowReLoadGun) _currentReLoadTime = 0;
}
