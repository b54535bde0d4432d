#pragma once

#include "battle/roles/enemy_control.h"

/// Strikes at close range, and slides back when it is hit. It has no touch damage and is not kept inside the map.
class MoveEnemyControl final : public EnemyControl {
public:
    void Attack(SkillRef skill) override { StartTimedRoutine(this, Strike(std::move(skill))); }
    void OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) override;
    /// One frame of walking ahead at its own speed. A wall or block close in front makes it turn on the
    /// spot instead, a right angle in half a second, to the left while `rotleft` is set.
    void Move();

    /// What is left of the turn away from a wall, in seconds; 0 while it walks.
    float rotTime = 0;
    bool rotleft = true;

private:
    void OnEnable() override;
    void Update() override {}

    Routine Strike(SkillRef skill);
    Routine HitMove();

    bool hitmoving = false;
};

/// Lobs its skill at the player, whatever the skill's attack type and its own state.
class ThrowEnemyControl final : public EnemyControl {
public:
    void Attack(SkillRef skill) override { StartTimedRoutine(this, Throw(std::move(skill))); }

private:
    Routine Throw(SkillRef skill);
};

/// Attacks during a pause too, aims as it fires rather than before its warning, and plays its skill
/// animations in turn. It is not knocked back unless the scripts allow it.
class BossEnemyControl final : public EnemyControl {
public:
    BossEnemyControl() { canHitBack = false; }

    bool isBoss() const override { return true; }
    void Attack(SkillRef skill) override;

private:
    void OnEnable() override;

    Routine AttackAndMoveOn(SkillRef skill);
    Routine BulletAttack(SkillRef skill);
};
