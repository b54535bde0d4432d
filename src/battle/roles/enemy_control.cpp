/*
 * Runs an enemy from the moment it is enabled: it gathers its components, monster row and
 * attributes, then checks each frame for touching the player and attacks on request. An attack
 * picks a skill, shows its warning, and then either creates projectiles or opens the shape
 * detector, which `Update` runs until a timer or the enemy's death closes it. Hits go through the
 * base class first and may then push the enemy and play the hit animation. The flags `atking`,
 * `openShapeDector` and `hitBacking` link these routines with `Update` and `OnHit`.
 */
#include "battle/roles/enemy_control.h"

#include "battle/global_manager.h"
#include "battle/hooks.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/ani_id.h"
#include "battle/roles/player_control.h"
#include "battle/skill_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/clock.h"

// An enemy's death is in enemy_death.cpp.

void EnemyControl::Describe(Description<EnemyControl>& d) {
    d.Base<RoleControlBase>()
        .Field("id", &EnemyControl::id)
        .Field("canHitBack", &EnemyControl::canHitBack)
        .Field("isElite", &EnemyControl::isElite)
        .Field("isBlood", &EnemyControl::isBlood)
        .Field("oneAtkNum", &EnemyControl::oneAtkNum);
}

const Ref<Configs::monsterItem>& EnemyControl::monsterItem() {
    // The row is kept once found, so `id` has to be set before the first call, which comes in
    // `OnEnable` at the latest. Changing `id` afterwards does not fetch another row.
    if (!_monsterItem) _monsterItem = Configs::monster()->At(id);
    return _monsterItem;
}

void EnemyControl::OnEnable() {
    // The routines that would have cleared these ended when the object was switched off.
    atking = openShapeDector = hitBacking = false;
    collider = sceneObject()->Get<CapsuleCollider>();
    animator = sceneObject()->GetInChildren<Animator>();
    rigiBody = sceneObject()->Get<Rigidbody>();
    if (rigiBody) {
        rigiBody->mass = 1;
        rigiBody->drag = 10;
    }
    haveHitAni = animator && animator->controller() && !animator->controller()->HasClip("wound");

    // A role that has not had its first frame has no aiming part yet.
    if (!rotRoot) RoleControlBase::Start();
    LookDown();
    Init();
    bloodColor = monsterItem()->blood_color;
    SkillManager::InitRoleAttributes(battleData);
}

void EnemyControl::Update() {
    if (openShapeDector) shapeDetector.Update();
    LockingMapCheck();
    TouchPlayer();
}

void EnemyControl::TouchPlayer() {
    // A touch hurts at most once a second: after one at 10.0, the check at 10.5 returns and the
    // one at 11.0 goes on. The time is stored only when a touch lands, so an enemy coming into
    // reach need not wait first.
    if (Time::Now() - lastCollistionTime + kTimeTolerance < 1 || !isActive() || _hide || !canAttack()) return;
    const Role player = Service<Data>().playerControl;
    if (!player || player->isDie() || battleData->attack() <= 0) return;

    // Worked out on first use and then kept, with 0 meaning not yet known. Sizes of 0.5 and 0.4
    // give a reach of 1.0; a later change of size has no effect on it.
    if (m_DamageTargetDis == 0) m_DamageTargetDis = GetSize() + player->GetSize() + 0.1f;
    if (!(Distance(GetPos(), player->GetPos()) < m_DamageTargetDis)) return;
    lastCollistionTime = Time::Now();
    player->OnHit(this, nullptr, nullptr);
}

SkillRef EnemyControl::TakeSkill(SkillRef given, LogType missing) {
    SkillRef skill = given ? given : battleData->curSkill;
    if (skill) {
        // The rotation moves on even when the skill was handed in. `curSkill` has to be read
        // before this.
        battleData->SwitchToNextSkill();
    } else {
        Log::Write(missing, name() + " 没有主技能，无法主动攻击");
    }
    return skill;
}

void EnemyControl::Attack(SkillRef skill) {
    if (!isActive() || !canAttack()) return;
    skill = TakeSkill(skill, LogType::Warning);
    if (!skill) return;
    // Comes before the routine starts, so that `OnHit` sets no hit trigger during the warning
    // either.
    BeginAttack();
    StartTimedRoutine(this, skill->IsAreaAttack() ? ShapeAttack(skill) : bulletAttack(skill));
}

void EnemyControl::BeginAttack() {
    atking = true;
    if (animator) animator->ResetTrigger(AniID::hit);
}

void EnemyControl::AttackEnd() {
    if (!isActive() || !animator) return;
    animator->ResetTrigger(AniID::hit);
    atking = false;
}

void EnemyControl::StopAttack() {
    openShapeDector = false;
    AttackEnd();
}

RoutineOf<bool> EnemyControl::Warn(SkillRef skill) {
    if (skill->showLineTime <= 0) co_return true;
    const ThisBattle battle;
    BulletLineShow(true, battleData, nullptr, skill);
    // A `showLineTime` of 1500 waits 1.5 seconds of real time. When the battle goes on, the line
    // is still shown at the end, and the attack routines hide it after they have struck.
    co_await RealDelay(FromMilliseconds(static_cast<float>(skill->showLineTime)));
    if (battle.IsOver()) BulletLineShow(false);
    co_return !battle.IsOver();
}

Routine EnemyControl::bulletAttack(SkillRef skill) {
    if (GetSkillObj(skill)) {
        // Read before the warning, so the direction handed on is the one the enemy faced when the
        // warning began, even if it turns meanwhile.
        const Vec3 direction = GetForward();
        preCaculateWarning(skill);
        if (!co_await Warn(skill) || isDie()) co_return;
        CreateBullteViaAttackType(Service<Data>().playerControl, battleData, direction, skill);
    }
    SkillManager::ReportAttack(this, skill);
    SetSkillAnimation(skillIndex + 1, 1);
    BulletLineShow(false);
    co_await RealDelay(1);
    AttackEnd();
}

Routine EnemyControl::ShapeAttack(SkillRef skill) {
    if (!skill) co_return Log::Error("区域性技能不存在");
    if (!co_await Warn(skill) || isDie()) co_return;

    // Set up again with each attack's own skill: the warning has just shown this skill's shape, and the
    // damage must follow the same one, whichever skill the enemy used before.
    shapeDetector.SetOwner(this, skill);
    openShapeDector = true;
    SkillManager::ReportAttack(Service<Data>().playerControl, skill);
    SetSkillAnimation(skillIndex + 1, 1);
    BulletLineShow(false);
    // Ends the timer of the previous attack, which would otherwise close this one's detector
    // early. With attacks opening at 0 and 2 seconds, the old timer would fire at 3; restarted, it
    // fires at 5.
    co.Stop();
    if (sceneObject()->activeInHierarchy()) co = StartRoutine(AutoStopAttack());
}

Routine EnemyControl::AutoStopAttack() {
    co_await GameDelay(3);
    // The qualified name calls this class's own version, even where a derived class overrides
    // `StopAttack`.
    EnemyControl::StopAttack();
}

void EnemyControl::OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) {
    if (attacker && attacker->hasDead) return;
    RoleControlBase::OnHit(attacker, std::move(bullet), std::move(skill));
    HitBack(attacker);

    // From here on only the animation is held back; the hit and the push are already dealt with.
    // It needs more than 0.35 seconds of real time since the last one, or more than 1 for a boss,
    // which must also be standing still.
    const double pause = isBoss() ? 1 : 0.35;
    if (atking || !haveHitAni || Time::RealNow() - lastHitTime <= pause || (isBoss() && IsMoving())) return;
    lastHitTime = Time::RealNow();
    animator->SetTrigger(AniID::hit);
}

void EnemyControl::PlayHitAnim() {
    if (isActive() && animator) animator->SetTrigger(AniID::hit);
}

void EnemyControl::HitBack(Role attacker) {
    if (hitBacking || !canHitBack || !sceneObject()->activeInHierarchy() || !attacker || !attacker->battleData) return;
    BulletLineShow(false);
    // Stays set until `HitMove` clears it, a frame and 0.2 seconds later, so hits in that span add
    // no further push.
    hitBacking = true;
    StartRoutine(HitMove(attacker->battleData->hitBackDis));
}

Routine EnemyControl::HitMove(float distance) {
    const Role player = Service<Data>().playerControl;
    // The push points away from the player, whoever the attacker is. A `distance` of 2 gives a
    // force of 2000.
    if (rigiBody && player) rigiBody->AddForce(Normalized(GetPos() - player->GetPos()) * distance * 1000.0f);
    co_await NextFrame();
    if (IsMoving()) SetMove(true);
    co_await GameDelay(0.2f);
    hitBacking = false;
}

Vec3 EnemyControl::GetHeadPos() { return collider ? GetPos() + kUp * collider->height() : kZero; }

void EnemyControl::LookAt(Vec3 target) {
    RoleControlBase::LookAt(target);
    if (bulletLineShow) BulletLineShow(true);
}

void EnemyControl::AddAI(const std::string& aiPathName, bool isAddAndStart) {
    Service<BattleHooks>().addTree(sceneObject(), aiPathName, isAddAndStart);
}

void EnemyControl::StartAI() { Service<BattleHooks>().runTree(sceneObject(), true); }

void EnemyControl::StopAI() { Service<BattleHooks>().runTree(sceneObject(), false); }
