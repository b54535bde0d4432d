#pragma once

#include "battle/records/skill.h"
#include "script/script_object_base.h"

/// A table of skills. The look-ups give the table's own records, and none when the table cannot be loaded.
class SkillData : public DataAsset {
public:
    /// Higher ids belong to the monsters' table.
    static constexpr int kLastRoleSkill = 999999;

    static void Describe(Description<SkillData>& d);

    static SkillRef GetSkill(int id);
    /// By the name of its icon.
    static SkillRef GetPlayerSkill(const std::string& name);
    /// A new table of the roles' skills and, on request, the monsters'.
    static Ref<SkillData> GetAllSkills(bool containsMonster = true);
    /// Forgets both loaded tables; without bundles it also unloads them.
    static void Clear();

    SkillList skills = MakeList<SkillRef>();
    // Where an editor left off.
    int curIndex = 0;
    int curSkillId = 0;
    Vec2 scrollPos;
    bool activeSkillPanel = false;
    bool skillWarning = false;
};

/// The home view's table. It takes the place of the roles' table when it is the first to be loaded.
class MainViewSkillData final : public SkillData {
public:
    static SkillRef GetMainViewSkill(int id);
    /// Forgets whichever table has that place; without bundles it also unloads that table.
    static void OnClear();
};

class SkillEventData final : public ScriptObjectBase<SkillEventData> {
public:
    static constexpr std::string_view kAssetName = "skillEventData";

    static void Describe(Description<SkillEventData>& d) { d.Field("triggerList", &SkillEventData::triggerList); }

    SkillEventList triggerList = MakeList<Ref<SkillEvent>>();
};
