#pragma once

#include "battle/records/enums.h"
#include "engine/scene/scene_object.h"

// What a skill does, for the scripts' rules to interpret. Whole-number times are milliseconds.

/// A record whose copy shares whatever it refers to.
template <class T>
struct Cloneable : Counted {
    Ref<T> Clone() const { return MakeRef<T>(static_cast<const T&>(*this)); }
};

struct EventDamageModel final : Cloneable<EventDamageModel> {
    static void Describe(Description<EventDamageModel>& d);

    int damage = 0;
};

struct EventRoleModel final : Cloneable<EventRoleModel> {
    static void Describe(Description<EventRoleModel>& d);

    int attack = 0;
    int defence = 0;
    float crit = 0;
    float critDamage = 0;
    float fireRate = 0;
    float dodge = 0;
    int HpUp = 0;
    float moveSpeed = 0;
};

struct EventBulletModel final : Cloneable<EventBulletModel> {
    static void Describe(Description<EventBulletModel>& d);

    int bulletNum = 0;
    int startAngle = 0;
    int offsetAngle = 0;
    int dirNum = 0;
    int intervalTime = 0;
    int bulletWaves = 1;
    int triggerTime = 0;
};

struct EventCloneModel final : Cloneable<EventCloneModel> {
    static void Describe(Description<EventCloneModel>& d);

    int cloneID = 0;  ///< The monster id of the clone.
    float delayTime = 0.3f;
    Handle<SceneObject> effect;
};

struct EventBuffModel final : Cloneable<EventBuffModel> {
    static void Describe(Description<EventBuffModel>& d);

    std::string name = "无名BUFF";
    std::string desc;
    eBuffType buffType = eBuffType::Default;
    int duration = 1000;  ///< How long it is on in each cycle.
    Handle<SceneObject> effect;
    int times = 1;            ///< Cycles, or -1 for no end. With 1 it is a one-shot buff.
    int intervalTime = 1000;  ///< How long it is off between cycles.
    int range = 1;
    eRangeType rangeType = eRangeType::Self;
    float strength = 0;
    float benefits = 0;
};

struct SkillEvent final : Counted {
    static void Describe(Description<SkillEvent>& d);

    /// The `type` of an event that clones a monster.
    static constexpr int kClone = 6;

    /// The copy has payloads of its own, but for `cloneModel`.
    Ref<SkillEvent> Clone() const;

    int eventID = 0;
    int type = 0;
    int waitMS = 0;
    int delayAttack = 0;
    int expPower = 0;
    int goldPower = 0;
    float hpRecover = 0;
    int equipSeed = 0;
    bool dealyHit = false;
    float intervalTime = -1;
    float lastTime = 0;
    Ref<EventDamageModel> damageModel = MakeRef<EventDamageModel>();
    Ref<EventRoleModel> roleAttr = MakeRef<EventRoleModel>();
    Ref<EventBulletModel> bulletAttr = MakeRef<EventBulletModel>();
    Ref<EventCloneModel> cloneModel = MakeRef<EventCloneModel>();
    Ref<EventBuffModel> buffModel = MakeRef<EventBuffModel>();
};

using SkillEventList = ListRef<Ref<SkillEvent>>;
