/*
 * Declares the buff table and the talent record as plain data with defaults. `BuffData` is the
 * asset that owns the list of `Buff` rows, and each type names its fields through `Describe`.
 */
#pragma once

#include "battle/records/skill.h"
#include "script/script_object_base.h"

/// A row of the buff table. Times are milliseconds.
struct Buff final : Cloneable<Buff> {
    static void Describe(Description<Buff>& d);

    SkillRef ownerSkill;
    int id = 0;
    std::string name;
    std::string desc;
    eBuffType buffType = eBuffType::Default;
    int priority = 1;
    // By default as long as one `intervalTime`, with `times` at 1.
    int duration = 1000;
    Handle<SceneObject> effect;
    int times = 1;
    int intervalTime = 1000;
    int range = 1;
    eRangeType rangeType = eRangeType::Self;
    float strength = 0;
};

class BuffData final : public ScriptObjectBase<BuffData> {
public:
    static constexpr std::string_view kAssetName = "skillBuff";

    static void Describe(Description<BuffData>& d);

    // Starts as an empty list, not null, so it can be walked before anything is loaded.
    ListRef<Ref<Buff>> buffs = MakeList<Ref<Buff>>();
    // Where an editor left off.
    int curIndex = 0;
    Vec2 scrollPos;
};

struct TalentData final : Counted {
    static void Describe(Description<TalentData>& d);

    bool isSolidTalent = false;
    int level = 0;
    std::string talentName;
    // A float, unlike `ID`, so whole numbers are exact only up to 16,777,216.
    float talentID = 0;
    int ID = 0;
};
