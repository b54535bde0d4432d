/*
 * Gives three kinds of enemy their own attacks, as routines that their Attack methods start. The
 * walker strikes the player directly and slides away when hit, the thrower makes a bullet from its
 * skill, and the boss finishes one attack before it advances skillIndex. The walker's routines
 * signal through enableMove and hitmoving, which its OnEnable puts back.
 */
#include "battle/roles/enemy_kinds.h"

#include "battle/global_manager.h"
#include "battle/projectiles/bullet_kinds.h"
#include "battle/roles/ani_id.h"
#include "battle/roles/player_control.h"
#include "battle/skill_manager.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"

void MoveEnemyControl::OnEnable() {
    // A HitMove that did not reach its end leaves this set, and OnHit would then start no further
    // slide.
    hitmoving = false;
    EnemyControl::OnEnable();
    enableMove = true;
}

void MoveEnemyControl::Move() {
    constexpr float kWallReach = 1.5f;
    constexpr float kTurnSpeed = 180;
    if (!isActive() || !canMove() || !controller()) return;
    const Vec3 forward = GetForward();
    if (rotTime <= 0) {
        const LayerMask walls = LayerMask::Of(Service<Layers>().wall, Service<Layers>().Block);
        if (!Physics::Raycast(GetPos() + kUp * 0.5f, forward, kWallReach, walls)) {
            controller()->SimpleMove(forward * battleData->moveSpeed);
            return;
        }
        rotTime = 90 / kTurnSpeed;
    }
    // The cap makes the turn end at exactly 90 degrees: with 0.01 s left in a frame of 0.02 s, it
    // turns 1.8 degrees and not 3.6.
    const Seconds step = std::min(Time::Delta(), rotTime);
    rotTime -= step;
    LookAt(GetPos() + AngleAxis(kTurnSpeed * step * (rotleft ? -1.0f : 1.0f), kUp) * forward);
}

Routine MoveEnemyControl::Strike(SkillRef skill) {
    AttackEnd();
    const Role player = Service<Data>().playerControl;
    // The distance is squared, so the reach is about 1.41. The attack has already been ended
    // above, so a miss leaves nothing open.
    if (!(SqrMagnitude(player->GetPos() - GetPos()) < 2)) co_return;
    player->OnHit(this, nullptr, skill);
    enableMove = false;
    co_await RealDelay(0.8f);
    enableMove = true;
}

void MoveEnemyControl::OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) {
    EnemyControl::OnHit(attacker, std::move(bullet), std::move(skill));
    const bool canSlide = controller() && Service<Data>().playerControl && sceneObject()->activeInHierarchy();
    // A hit during a slide does not start a second one. canSlide comes first, so the flag stays
    // clear when no slide starts.
    if (canSlide && !std::exchange(hitmoving, true)) StartRoutine(HitMove());
}

Routine MoveEnemyControl::HitMove() {
    const Vec3 away = Normalized(GetPos() - Service<Data>().playerControl->GetPos());
    for (int frame = 0; frame < 10; ++frame) {
        co_await EndOfFrame();
        // The push grows with the frame number, from 0 on the first frame and 0.5 on the second to
        // 4.5 on the tenth.
        if (battleData) controller()->SimpleMove(away * battleData->hitBackDis * (static_cast<float>(frame) / 2));
    }
    co_await GameDelay(0.2f);
    hitmoving = false;
}

Routine ThrowEnemyControl::Throw(SkillRef skill) {
    // Read before the switch, so the throw uses the skill that was current when it began.
    if (!skill) skill = battleData->curSkill;
    battleData->SwitchToNextSkill();
    CreateBullet<BulletThrow>(Service<Data>().playerControl, battleData, GetForward(), skill);
    if (animator) animator->SetInteger(AniID::skillIndex, 0);
    co_await RealDelay(1);
    AttackEnd();
}

void BossEnemyControl::OnEnable() {
    EnemyControl::OnEnable();
    canHitDeath = false;
}

void BossEnemyControl::Attack(SkillRef skill) {
    if (!canAttack() || !GlobalManager::inBattle()) return;
    skill = TakeSkill(skill, LogType::Error);
    if (skill) StartTimedRoutine(this, AttackAndMoveOn(skill));
}

Routine BossEnemyControl::AttackAndMoveOn(SkillRef skill) {
    co_await (skill->IsAreaAttack() ? ShapeAttack(skill) : BulletAttack(skill));
    const ListRef<int> skills = monsterItem()->skill_id;
    // Advances after a bullet attack that gave up early too, and wraps: three skills give 0, 1, 2,
    // 0.
    if (skills && !skills->Empty()) skillIndex = (skillIndex + 1) % skills->Count();
}

Routine BossEnemyControl::BulletAttack(SkillRef skill) {
    if (hasDead || !battleData || !animator) co_return;
    BeginAttack();
    if (GetSkillObj(skill)) {
        preCaculateWarning(skill);
        // The boss may die during the warning, so hasDead is tested again before anything is
        // fired.
        if (!co_await Warn(skill) || hasDead) co_return;
        if (skill->showLineTime > 0) BulletLineShow(false);
        CreateBullteViaAttackType(Service<Data>().playerControl, battleData, GetForward(), skill);
    }
    SetSkillAnimation(skillIndex + 1, 1);
    SkillManager::ReportAttack(this, skill);
    co_await RealDelay(1);
    AttackEnd();
}
