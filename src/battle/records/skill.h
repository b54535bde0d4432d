#pragma once

#include "battle/records/battle_attributes.h"
#include "battle/records/skill_event.h"
#include "engine/base/curve.h"
#include "engine/lua/value.h"

class Sprite;

// Whole-number times are milliseconds.

struct SkillRectModel final : Cloneable<SkillRectModel> {
    static void Describe(Description<SkillRectModel>& d);

    float front = 0;
    float width = 0;
    float height = 0;
};

struct SkillSectorModel final : Cloneable<SkillSectorModel> {
    static void Describe(Description<SkillSectorModel>& d);

    float radius = 0;
    float angle = 0;  ///< To each side of the forward direction.
};

struct SkillRandomAttackModel final : Cloneable<SkillRandomAttackModel> {
    static void Describe(Description<SkillRandomAttackModel>& d);

    float radius = 0;
    int amout = 0;  ///< Points in each volley.
};

struct SkillRandomBombModel final : Cloneable<SkillRandomBombModel> {
    static void Describe(Description<SkillRandomBombModel>& d);

    float radius = 0;
    int amout = 0;
    int delay = 0;
    int damageTime = 0;
    int effectTime = 0;
};

/// A curve that the copies of a skill share.
struct SkillCurve final : Counted {
    Curve curve;
};

template <>
struct Codec<Ref<SkillCurve>> {
    static void Load(Ref<SkillCurve>& shared, const Source& source);
};

/// A weapon or a skill. The tables' records are shared, so whoever changes one takes a `Clone`.
struct Skill final : Counted {
    static void Describe(Description<Skill>& d);

    /// The first event of that type. The two lists count only while their area is active.
    Ref<SkillEvent> FindInitEvent(int type) const;
    Ref<SkillEvent> FindExcuteEvent(int type) const;
    Ref<SkillEvent> FindEvent(int type) const;
    /// Appends to `ret`, whether or not the area is active.
    void FindAllExcuteEvents(int type, SkillEventList ret) const;

    /// The copy has its own events and shapes, but shares `randomBomb`. Its `attr` is reset and has no waves.
    Ref<Skill> Clone() const;

    bool IsAreaAttack() const { return attackType == eAttackType::RectArea || attackType == eAttackType::SectorArea; }

    bool isInitSkill = false;
    int id = 0;
    std::string name;
    std::string desc;
    int skillType = 16;  ///< A set of category bits.
    int triggerCon = 0;
    int triggerSeed = 100;
    int overlayCount = 1;
    int maxTimes = -1;  ///< The hits after which an orbiting blade is worn out.
    eRangeType skillRange = eRangeType::Self;
    eSkillTarget skillTarget = eSkillTarget::Myself;
    float targetRange = 0;
    Ref<Sprite> icon;
    Handle<SceneObject> effect;  ///< The projectile or orbiting weapon.
    Handle<SceneObject> warningEffect;
    Handle<SceneObject> trailObj;
    Handle<SceneObject> hitEffect;
    float boomRange = 0;
    float DOT = 0;  ///< Seconds for which an explosion leaves a damaging area.
    Handle<SceneObject> DOTeffect;
    bool aimingHero = true;
    ListRef<std::string> bulletRoots = MakeList<std::string>();
    bool active = true;  ///< It takes part in the rotation of main skills.
    int hotLv = 0;
    bool activeInitArea = false;
    bool activeExcuteArea = false;
    SkillEventList initEventList = MakeList<Ref<SkillEvent>>();
    SkillEventList excuteEventList = MakeList<Ref<SkillEvent>>();
    Ref<SkillRectModel> rect = MakeRef<SkillRectModel>();
    Ref<SkillSectorModel> sector = MakeRef<SkillSectorModel>();
    Ref<SkillRandomAttackModel> random = MakeRef<SkillRandomAttackModel>();
    Ref<SkillRandomBombModel> randomBomb = MakeRef<SkillRandomBombModel>();
    Ref<DataStruct::BattleAttributes> attr = MakeRef<DataStruct::BattleAttributes>();  ///< Added to the caster's.
    Lua::Table caster;
    eAttackType attackType = eAttackType::None;
    Ref<SkillCurve> curveAnim;
    bool deadlyHit = false;
    bool ignoreBlock = false;
    bool canContinuous = false;
    bool canPierce = false;
    bool canReflect = false;
    int reflectFactor = 1;
    bool canCatapult = false;
    int showLineTime = 0;  ///< How long the aim line or warning is shown first.
    float lineWidth = 1;
    float colliderRadius = 0;
    int fireDelay = 0;
    float suroundColliderDis = 7;
    float bulletSpeed = 0;
    float addBulletSpeed = 0;  ///< Percent a second.
    int trackingFactor = 0;
    bool flyBack = false;
    int SkillCasterType = 0;
};

using SkillRef = Ref<Skill>;
using SkillList = ListRef<SkillRef>;
