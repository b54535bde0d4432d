#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/records/battle_data.h"
#include "core/pools/list_pool_util.h"
#include "script/tables/configs.h"

class Animator;
class AudioSource;
class Bullet;
class CharacterController;
class LineRenderer;
class Renderer;
class SurroundParent;

using Role = Handle<RoleControlBase>;
using RoleList = ListRef<Role>;
using RoleListPoolUtil = ListPoolUtil<Role>;

/// Where numbers and bars are placed.
class IGetHeadPos {
public:
    virtual Vec3 GetHeadPos() = 0;
    virtual Vec3 GetXZPos() = 0;

protected:
    ~IGetHeadPos() = default;
};

/// What the player and the enemies have in common. Each section below has a source file of its own.
///
/// Where a method takes battle data or a skill, none means the role's own data and its current skill.
/// Attacks and buffs wait in real time, so they run on through a pause and a switch-off.
class RoleControlBase : public Component, public IGetHeadPos {
public:
    static void Describe(Description<RoleControlBase>& d);

    // State: role_state.cpp

    virtual bool isPlayer() const { return false; }
    virtual bool isBoss() const { return false; }
    /// Alive, in a battle that is not paused.
    bool isActive() const;
    /// The same, paused or not.
    bool canAttachBuff() const;
    bool canMove() const { return enableMove && battleData && battleData->canMove; }
    bool canAttack() const { return enableAttack && !isDie() && battleData->canAttack; }
    /// Out of hit points, which comes before `hasDead`.
    bool isDie() const { return !battleData || battleData->curHp <= 0; }
    virtual BattleDataRef GetBattleData() const { return battleData; }

    /// Makes the role alive, visible and standing. Buffs, battle data and orbit weapons stay.
    virtual void Init();
    /// Hands the hit to the scripts' rules, unless the role is hidden.
    virtual void OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill);
    virtual void Die(Role attacker, SkillRef skill, Ref<Bullet> bullet);
    /// Sets the death animation's flag, as soon as the animator's object is active.
    void SetDie(bool die);
    /// A role that is not visible cannot be hit and shows no bar.
    void SetVisible(bool visible, bool active);
    void DontMove(bool noMove);
    void DontAttack(bool noAttack);
    void EnableInvicible(bool invincible);
    void StopAnim(bool stopAnim);
    /// Destroys the orbit weapons.
    void Clear();

    // Placement and movement: role_movement.cpp

    /// Each is the role's own transform when it has no such point.
    Handle<Transform> HeadRoot() const { return _headRoot ? _headRoot : transform(); }
    Handle<Transform> ChestRoot() const { return _chestRoot ? _chestRoot : transform(); }
    Handle<Transform> Muzzle() const { return _Muzzle ? _Muzzle : transform(); }
    void SetHeadRoot(Handle<Transform> point) { _headRoot = point; }
    void SetChestRoot(Handle<Transform> point) { _chestRoot = point; }
    void SetMuzzle(Handle<Transform> point) { _Muzzle = point; }
    Handle<CharacterController> controller();

    virtual Handle<Transform> GetTransform() const { return transform(); }
    virtual Vec3 GetPos() const { return transform()->position(); }
    Vec3 GetXZPos() override { return OnGround(GetPos()); }
    Vec3 GetHeadPos() override;
    /// Above the role's feet, at the height at which projectiles fly.
    virtual Vec3 GetBulletPos() const;
    virtual Vec3 GetBulletShellPos() const;
    virtual Vec3 GetForward() const;
    /// The diameter; measured once.
    virtual float GetSize();
    bool IsMoving() const;

    virtual void LookAt(Vec3 target);
    /// The walking animation, and the player's footsteps.
    virtual void SetMove(bool move);
    void SetJump(bool jump);
    void SetBirth();
    void SetFly(bool fly, int layer);
    /// For the role and its renderers.
    void SetLayer(int layer);
    /// Puts the role back inside the map.
    void LockingMapCheck();
    /// Without a skill, the one whose aim lines were last asked for counts.
    bool CanIgnoreBlockAndWater(BattleDataRef data, SkillRef skill) const;
    /// Gives the layers that stop the role, and makes its collider a trigger if blocks do not. The arguments are not
    /// used.
    int SetIgnoreBlockAndWater(BattleDataRef data, SkillRef skill);

    // The weapon: role_weapon.cpp

    /// Both throw for a key that its table lacks.
    void SetWeaponType(int type);
    void SetEquipmentID(int equipmentId);
    void PlayShootGunAudio();
    void PlayReLoadGunAudio();
    void StopReLoadGunAudio();
    void PlayLoadGunAudio();
    /// Restarts the muzzle flash, or hides it.
    void setMuzzleActive(bool active);

    // Attacks: role_attacks.cpp

    /// Fires whatever the skill's attack type throws or shoots.
    void CreateBullteViaAttackType(Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    /// Starts the skill's volleys. `T` is `Bullet`, `BulletThrow` or `CurveBullet`.
    template <class T>
    void CreateBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    virtual void CreateLineBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    virtual void AttackRandomTarget(Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    /// Throws one projectile at each of the points of that volley, and forgets them.
    virtual void RandomAttack(int index, Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    void BombAnyWhere(SkillRef skill);
    /// Chooses new target points, if the skill is one that needs them.
    void preCaculateWarning(SkillRef skill);
    virtual void StopAttack() {}
    virtual void Skill(int /*skillid*/) {}
    Handle<SceneObject> GetSkillObj(SkillRef skill) const { return (skill ? skill : battleData->curSkill)->effect; }
    Handle<Transform> GetbulletRootByName(const std::string& /*name*/) const { return Muzzle(); }

    // Each adds a pair of weapons for the newest of the orbit skills.
    void attachSurroundBullet(BattleDataRef data);
    void attachSurroundDefense(BattleDataRef data);
    void attachSurroundLightsaber(BattleDataRef data);

    /// Plays a skill's animation, or with 0 drops it. The newest call wins.
    void SetSkillAnimation(int skillId, float aniSpeed);

    // Aim lines: role_aim_lines.cpp

    /// Shows the lines or warning areas of a skill (without one, of the last), or hides them.
    void BulletLineShow(bool show, BattleDataRef data = nullptr, Handle<Transform> parent = nullptr,
                        SkillRef skill = nullptr);

    // Buffs: role_buffs.cpp. The one-shot and the repeating buffs of a kind are kept apart.

    /// True while no repeating buff of the event's kind is on.
    bool getBuffState(Ref<SkillEvent> _event) const;
    bool canAttach(Ref<SkillEvent> _event) const;
    bool isFreezenState() const;
    /// Runs the buff's cycles, in place of an older one like it. Its time stands still during a pause.
    void AttachEventBuff(Role attacker, SkillRef skill, Ref<SkillEvent> _event, int damage, Ref<Bullet> bullet);
    void AttachRecoverHpEventBuff(Role, SkillRef, Ref<SkillEvent>, int, Ref<Bullet>) {}
    /// Switches a buff's flag, locks and effect. Switching it on deals the damage too.
    void ActiveBuff(Role attacker, SkillRef skill, Ref<SkillEvent> _event, int damage, bool active, Ref<Bullet> bullet);
    void ApplyDamage(Role attacker, SkillRef skill, Ref<SkillEvent> _event, Ref<Bullet> bullet, int damage);
    void ApplyEffect(SkillRef skill, Ref<SkillEvent> _event, bool active);
    /// Shows an effect at the chest, or restarts it.
    void AddEffect(Handle<SceneObject> effect);
    static Routine destroyEffect(Handle<SceneObject> eff, Seconds time);

    // Wounds: role_wounds.cpp

    int bloodPow() const { return _bloodPow; }
    /// The wound level, capped at a value drawn once for each role. Ignored while blood is not shown.
    void SetBloodPow(int value);
    /// Deepens the wound, and splashes the ground below the projectile or else below the role.
    void ShowBlood(int damage, Ref<Bullet> bullet);

    /// Without it the role counts as dead.
    BattleDataRef battleData;
    Handle<Animator> animator;
    bool hasDead = false;
    /// A hidden role ignores hits.
    bool _hide = false;
    bool m_ShowBloodUI = true;
    bool enableMove = false;
    bool enableAttack = true;
    /// It may still fire after its death.
    bool isCanDeadAttackFlag = false;
    float attackFactor = 1;
    int playerLayer = 0;
    int weaponType = 0;
    Ref<Configs::weaponsItem> weaponCfg;
    Ref<Configs::equipmentItem> weaponEquipCfg;
    /// Ejected with each volley.
    Handle<SceneObject> bulletShell;
    /// 0xRRGGBB, or 0 for a role that does not bleed.
    uint32_t bloodColor = 0xAA0000;
    /// All the damage that has been shown.
    int allInjured = 0;
    Ref<SurroundParent> surroundParent;
    Ref<SurroundParent> surroundDefenseParent;
    Ref<SurroundParent> surroundLightsaberParent;

    // Only the scripts use these.
    float lastRespawnTime = 0;
    bool canHitDeath = true;
    bool isFrozzen = false;
    MapRef<std::string, Handle<Transform>> bulletRootDic = MakeMap<std::string, Handle<Transform>>();

protected:
    void Start() override;
    void OnDestroy() override;

    virtual bool isEnemy() const { return false; }

    Vec3 moveDir;
    /// The part of the model that turns to aim.
    Handle<Transform> rotRoot;
    Handle<SceneObject> muzzleObj;
    /// Aim lines were last asked to be shown.
    bool bulletLineShow = false;

private:
    struct Buffs {
        static constexpr int kKinds = EnumNames(eBuffType{}).size();

        std::array<bool, kKinds> enabled{};
        /// Counts the applications, so that an older one can tell that it has been superseded.
        std::array<int, kKinds> generation{};
    };

    struct AimLine {
        Handle<LineRenderer> line;
        std::string poolName;
    };

    /// A call of `SetSkillAnimation` takes effect when it is due.
    struct AnimationRequest {
        double due = 0;
        int number = 0;
    };

    void RemoveSetDeathActTimer();
    void TrySetDeathFlag(bool die);
    Handle<Collider> OwnCollider();

    template <class T>
    Routine FireVolleys(Role target, BattleDataRef data, Vec3 forward, SkillRef skill);
    template <class T>
    Routine CreateWaveBullet(int time, Role target, Vec3 forward, SkillRef skill);
    bool MayFireWave() const;
    Routine DropBombs(SkillRef skill);
    Routine PlaySkillAnimation(int skillId, int request);
    /// The number of the newest request that has taken effect.
    int CurrentAnimationRequest();

    void HideAimLines();
    void ShowWarningAreas(const DataStruct::BattleData& data);
    void ShowAimLines(const DataStruct::BattleData& data, Handle<Transform> parent);
    std::vector<int> AimAngles() const;
    std::vector<Vec3> TraceAim(const DataStruct::BattleData& data, int angle, bool isFan) const;
    Handle<LineRenderer> AimLineAt(std::vector<AimLine>& lines, size_t index, Handle<Transform> carrier);

    Buffs& BuffsLike(const EventBuffModel& buff) { return buff.times == 1 ? onceBuffs_ : repeatingBuffs_; }
    bool CanDisableBuff(const EventBuffModel& buff) const;
    /// False for a kind that does not take on this role, and so shows no effect either.
    bool ApplyLocks(eBuffType kind, bool active);
    Routine RunBuff(Role attacker, SkillRef skill, Ref<SkillEvent> event, int damage, Ref<Bullet> bullet);
    Routine WaitBuffTime(int milliseconds);
    Handle<Transform> BuffRoot();
    Handle<SceneObject> PutInBuffRoot(Handle<SceneObject> effect);

    void SpillDeathPool();

    int _SetDeathActTimer = -1;

    Handle<Transform> _Muzzle;
    Handle<Transform> _headRoot;
    Handle<Transform> _chestRoot;
    Handle<Collider> _collider;
    Handle<CharacterController> _controller;
    float m_RoleSize = 0;
    double lastPlayMoveSound = 0;

    ListRef<std::string> m_ShootGunAudios;
    ListRef<std::string> m_ReLoadGunAudios;
    ListRef<std::string> m_LoadGunAudios;
    Handle<AudioSource> _ReLoadGunAudio;

    int skillindex = 0;
    int animationRequests_ = 0;
    std::vector<AnimationRequest> dueAnimationRequests_;

    SkillRef lastSkill;
    Handle<Transform> muzzleCopy;
    std::vector<AimLine> lineRenderer;
    /// The pieces after a reflection.
    std::vector<AimLine> splitLineRenderer;
    std::vector<Handle<SceneObject>> shapeAreaList;

    Buffs repeatingBuffs_;
    Buffs onceBuffs_;
    Handle<SceneObject> buffRoot;
    Map<std::string, Handle<SceneObject>> effectMap;

    int _bloodPow = 0;
    int _maxBlood = -1;
    Vec2 woundOffset_;
    std::optional<std::vector<Handle<Renderer>>> woundRenderers_;
};
