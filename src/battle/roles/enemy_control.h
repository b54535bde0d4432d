#pragma once

#include "battle/roles/role_control_base.h"
#include "battle/roles/shape_attack.h"
#include "engine/base/log.h"

class CapsuleCollider;
class Rigidbody;

/// An enemy. It sets itself up from its monster row each time it is enabled, so the scripts give it its
/// `id` and battle data first. It attacks when its behaviour tree asks, and hurts the player by touch.
class EnemyControl : public RoleControlBase {
public:
    static void Describe(Description<EnemyControl>& d);

    /// Looked up once. Both throw when the table has no row for `id`.
    const Ref<Configs::monsterItem>& monsterItem();
    std::string enemyName() const { return Configs::monster()->At(id)->name; }

    /// With the given skill or the current one; the rotation of skills moves on.
    virtual void Attack(SkillRef skill);
    void StopAttack() override;
    void AttackEnd();

    /// A dead attacker's hit is ignored.
    void OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) override;
    /// Pushes the enemy away from the player, by the attacker's `hitBackDis`.
    virtual void HitBack(Role attacker);
    void PlayHitAnim();
    /// Reports the death, counts it and leaves the roster; may drop a heal.
    void Die(Role attacker, SkillRef skill, Ref<Bullet> bullet) override;

    Vec3 GetHeadPos() override;
    /// Aim lines that are shown turn with it.
    void LookAt(Vec3 target) override;
    void LookDown() { LookAt((rotRoot ? rotRoot->position() : GetPos()) - kForward); }
    void CheckWater() {}

    virtual void AddAI(const std::string& aiPathName, bool isAddAndStart);
    virtual void StartAI();
    virtual void StopAI();

    int id = 0;
    /// Squared, as of the last choice of a lock-on target.
    float distanceWithPlayer = 0;
    bool canHitBack = true;
    bool isElite = false;
    bool isBlood = false;
    int oneAtkNum = 1;

protected:
    void OnEnable() override;
    void Update() override;
    bool isEnemy() const override { return true; }

    /// The skill to attack with, after which the rotation moves on. None, with a message, when there is none.
    SkillRef TakeSkill(SkillRef given, LogType missing);
    virtual Routine bulletAttack(SkillRef skill);
    virtual Routine ShapeAttack(SkillRef skill);
    /// Shows the skill's aim line or warning, if it has one, for its time. False when the battle ended meanwhile.
    RoutineOf<bool> Warn(SkillRef skill);
    void BeginAttack();

    /// An attack plays the skill animation after this one.
    int skillIndex = 0;

private:
    void TouchPlayer();
    Routine AutoStopAttack();
    Routine HitMove(float distance);
    Routine Perish(Role attacker, SkillRef skill, Ref<Bullet> bullet);
    void MayDropHeal();

    Ref<Configs::monsterItem> _monsterItem;
    Handle<CapsuleCollider> collider;
    Handle<Rigidbody> rigiBody;
    bool atking = false;
    bool haveHitAni = false;
    bool hitBacking = false;
    bool dying_ = false;
    ::ShapeAttack shapeDetector;
    bool openShapeDector = false;
    RoutineHandle co;
    float m_DamageTargetDis = 0;
    double lastCollistionTime = 0;
    double lastHitTime = 0;
};

using Enemy = Handle<EnemyControl>;

namespace Util {

/// Moves `obj` toward the role by `speed` units a frame, until it is there, the role is dead or the battle is over.
Routine FlyToRole(Handle<SceneObject> obj, Role role, float speed, Vec3 targetPosOffset);

}  // namespace Util
