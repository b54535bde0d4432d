#pragma once

#include "battle/roles/role_control_base.h"

class EnemyControl;

/// The hero. The stick moves it through the event hub; while it stands it fires, by itself, at the
/// roster's lock-on target. Its template has a child "body" with the animator, and a muzzle whose parent
/// is the gun.
class PlayerControl final : public RoleControlBase {
public:
    static void Describe(Description<PlayerControl>& d);

    bool isPlayer() const override { return true; }
    /// None when the battle data is of another kind.
    Ref<DataStruct::PlayerBattleData> playerData() const { return battleData.As<DataStruct::PlayerBattleData>(); }
    void SetPlayerData(Ref<DataStruct::PlayerBattleData> data);

    // Fighting: player_control.cpp

    using RoleControlBase::Init;
    /// Readies the hero for a stage, at its birth point.
    void Init(bool playBirth, bool initSkill);
    void Attack(Handle<EnemyControl> lockEnemy, SkillRef skill);
    using RoleControlBase::AttackRandomTarget;
    /// Attacks a random enemy after the skill's delay, unless such an attack is waiting already.
    void AttackRandomTarget(SkillRef skill);
    bool AllowAttack();
    void CreateLineBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) override;
    /// A hit with neither a projectile nor a skill is a touch.
    void OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) override;
    void Die(Role attacker, SkillRef skill, Ref<Bullet> bullet) override;
    /// Whether enough time has passed since `lastHitTime` for more damage.
    bool RevDamage() const;
    int GetSkillCount(int skillID) const;
    void refreshBulletShell();

    /// While they are armed, the scripts are asked every two seconds to trigger the standing skills.
    void TriggerStandSkills();
    void ResetStandSkills();

    /// Lets enemies pass through the hero for two seconds.
    void CollisionDamage();
    void ResetEnableColliderEvent();
    void setEnableCollider(bool enable);
    void GetRoleCollider();
    float GetColliderRadius() const { return colliderRadius; }

    // Movement and the camera: player_movement.cpp

    /// `angle` is counter-clockwise from the top of the screen; `arrDis` is the length of the drag.
    void Move(Vec2 dir, float angle, float arrDis);
    void EndMove();
    void SetMove(bool move) override;
    /// Along the gun.
    Vec3 GetForward() const override;
    /// Puts the hero at the stage's birth point.
    void InitCameraMax();
    void StartShakeCamera();

    float colliderRadius = 0;
    /// Half the depth that the camera sees on a screen of the reference shape.
    float cam_view_half_size = 12.44f;
    bool cameraFollow = true;
    bool openShake = true;
    Seconds damageInterval = 0.5f;

    // Only the scripts write these.
    bool playerRealDie = false;
    float lastHitTime = 0;
    int videoRespawnTimes = 1;
    int hitCounts = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    Routine InitForStage(bool playBirth, bool initSkill);
    void RunFireCycle();
    Routine AimAndFire(Handle<EnemyControl> target, SkillRef skill);
    Routine AttackRandomTargetLater(SkillRef skill);
    Routine TickStandSkills();
    void ResetEvent(bool isAllDie);
    void ProgressTiming();
    void ProgressReload();
    void SetReloadGunEvent(bool enable);
    bool IsFighting() const;

    void Walk(float angle, float arrDis);
    void FollowWithCamera();
    void DoCameraShake();
    Handle<Transform> ShowArrTf();
    /// Null when the hero has no muzzle of its own.
    Handle<Transform> Gun() const { return Muzzle() == transform() ? nullptr : Muzzle()->parent(); }

    Handle<Transform> body;
    Handle<CharacterController> _characterController;
    bool isMoving = false;

    /// Milliseconds to the next shot.
    float attackTime = 0;
    float originalFireRate = 1;
    /// Counts the frames of movement, so that an aimed shot can tell that the hero has moved.
    int atkIndex = 0;
    bool _enableRandomAttackTarget = true;
    RoutineHandle coStand;
    bool running = true;  ///< The standing skills are armed.

    bool _isColliderMonster = false;
    Seconds _currentColliderTime = 0;

    bool _allowReLoadGun = false;
    bool _attackOver = false;  ///< Reloaded since the last attack.
    bool _playReloadAuidoCD = false;
    Seconds _currentReLoadTime = 0;
    Seconds _currentReLoadCDTime = 0;

    Seconds startMoveTime = 0;
    Seconds preDeltaTime = 0;
    /// The last two places that walking led to. The first is zero at the start of a move.
    Vec3 lastPos1;
    Vec3 lastPos2;
    Handle<Transform> _roleShowArr;

    Handle<Transform> cameraRoot;
    float cameraMax = 0;
    int _shakeCount = 0;
};
