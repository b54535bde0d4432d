#pragma once

#include "battle/records/skill.h"

class RoleControlBase;

/// A role's orbit-weapon skills, in the order in which they were added.
class SurroundInfo final : public Counted {
public:
    void Add(SkillRef skill);
    SkillRef Get(int index) const { return skills->At(index); }
    const SkillList& Skills() const { return skills; }
    /// How many have been added since the last `Clear`.
    int Count() const { return _count; }
    void Clear();

    SkillList skills = MakeList<SkillRef>();

private:
    int _count = 0;
};

namespace DataStruct {

/// A role's live values and skills. The scripts make it and change it; the mechanics read it.
struct BattleData : Counted {
    /// At full health.
    explicit BattleData(Ref<BattleAttributes> battleAttr);

    /// Takes over the designed attributes; the present hit points stay.
    void ApplyOrg();
    void SetBattleData(Ref<BattleAttributes> battleAttr);
    /// Clears what belongs to one battle; the skill lists stay.
    void Reset();
    virtual void Release();

    /// Both need the owner.
    int attack() const;
    const std::string& name() const;
    float damageAvoid() const { return orgAttr->damageAvoid; }
    void SetDamageAvoid(float value) { orgAttr->damageAvoid = std::min(value, 0.75f); }
    float hitDeathFactor() const { return deadlyHit ? hitDeathValue : 0; }

    const SkillList& GetSkill() const { return skills; }
    /// The ids from `showSkillStart` on.
    std::vector<int> GetShowSkill() const;
    bool existSkill(int skillID) const { return bool(GetSkillByID(skillID)); }
    SkillRef GetSkillByID(int skillID) const;
    void AddSkill(SkillRef skill) { skills->Add(std::move(skill)); }
    /// Appends the skills that share a category bit with `skillType`.
    void GetSkillByType_New(int skillType, SkillList ret) const;

    /// Makes the first active main skill from position `id` on, going round, the current one. When none
    /// is active that is logged, and the result is none.
    SkillRef SwitchSkillById(int id);
    SkillRef SwitchToNextSkill() { return SwitchSkillById(++skillIndex); }
    SkillRef SwitchToFirstSkill() { return SwitchTo(mainSkills->Count()); }
    SkillRef SwitchToLastSkill() { return SwitchTo(mainSkills->Count() - 1); }

    Handle<RoleControlBase> owner;
    Ref<BattleAttributes> orgAttr;  ///< The designed attributes, shared with whoever gave them.
    int bulletLayer = 0;
    int orgAttack = 0;
    int defence = 0;
    int curHp = 0;  ///< 0 or less is dead.
    int maxHp = 0;
    int learnTimes = 0;
    float fireRate = 0;
    float moveSpeed = 0;
    float rotSpeed = 1;
    float crit = 0;
    float critDamage = 0;
    float dodge = 0;
    Handle<SceneObject> hitEffect;
    Handle<SceneObject> skillObj;
    int trackingFactor = 0;
    bool deadlyHit = false;
    bool aimingHero = false;
    int attackTimes = 0;
    bool pierce = false;
    bool ignoreBlock = false;
    int reflect = 0;
    int catapult = 0;
    float hitDeathValue = 2;
    float bulletSpeed = 0;
    bool Invincible = false;
    bool canMove = false;
    bool canAttack = false;
    float hitBackDis = 0;
    float bloodRecovery = 0;
    int showSkillStart = 0;
    SkillList skills = MakeList<SkillRef>();
    Ref<SurroundInfo> surroundSkills = MakeRef<SurroundInfo>();
    BulletWaves bulletWaveDic = MakeMap<int, Ref<BulletInfo>>();
    float minFireRate = 250;  ///< Milliseconds to the player's first shot after a stop.
    MapRef<int, ListRef<Vec3>> randomVecsWaves = MakeMap<int, ListRef<Vec3>>();  ///< Target points, by volley.
    int killBossSum = 0;
    int initialHp = 0;
    int initialAtk = 0;
    int initialDef = 0;
    int lastHp = 0;
    int lastAtk = 0;
    int lastDef = 0;
    int skillIndex = 0;
    SkillRef curSkill;
    SkillList mainSkills = MakeList<SkillRef>();  ///< In the order of the rotation.

private:
    SkillRef SwitchTo(int index);
};

struct PlayerBattleData final : BattleData {
    using BattleData::BattleData;

    int curLevel() const { return curLevel_; }
    /// The level only ever rises.
    void SetCurLevel(int level) { curLevel_ = std::max(curLevel_, level); }
    /// Within the present level.
    float exp() const { return static_cast<float>(exp_); }
    /// Gains as many levels as the experience pays for; on the table's last level it is simply kept.
    /// With `fromInner`, `value` replaces the present experience instead of adding to it.
    void AddExp(int value, bool fromInner);

    int gold = 0;
    int learnLevel = 1;
    int monsterKillCount = 0;
    int deadCnt = 0;

private:
    int exp_ = 0;
    int curLevel_ = 1;
};

}  // namespace DataStruct

using BattleDataRef = Ref<DataStruct::BattleData>;
