/*
 * Keeps the loaded skill tables in one shared place and finds single records in them by id or icon
 * name. The look-ups go through one helper, which loads a table when its slot is empty or unloaded
 * and then searches it from the front. They hand out the table's own records, so a change made
 * through one shows in later look-ups until the table is read again. The home view and the roles
 * share a slot, and clearing it is what lets the other asset load there.
 */
#include "battle/records/skill_data.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "resources/manager.h"

namespace {

constexpr const char* kRoleTable = "roleskill";
constexpr const char* kMonsterTable = "monsterskill";

struct LoadedTables {
    Ref<SkillData> roleskills;
    Ref<SkillData> monsterskills;
};

// `assetName` counts only when the slot has to be loaded; a filled slot is searched as it stands.
// With duplicates the first match in list order wins.
template <class Match>
SkillRef FindIn(Ref<SkillData>& slot, const char* assetName, Match match) {
    if (!IsLoaded(slot)) slot = Res::Manager::Load<SkillData>(assetName);
    if (!slot) return nullptr;
    const auto found = std::ranges::find_if(slot->skills->items, [&](const SkillRef& skill) { return match(*skill); });
    return found == slot->skills->items.end() ? nullptr : *found;
}

auto HasId(int id) {
    return [id](const Skill& skill) { return skill.id == id; };
}

}  // namespace

void SkillData::Describe(Description<SkillData>& d) {
    d.Field("skills", &SkillData::skills)
        .Field("curIndex", &SkillData::curIndex)
        .Field("curSkillId", &SkillData::curSkillId)
        .Field("scrollPos", &SkillData::scrollPos)
        .Field("activeSkillPanel", &SkillData::activeSkillPanel)
        .Field("skillWarning", &SkillData::skillWarning);
}

SkillRef SkillData::GetSkill(int id) {
    LoadedTables& tables = Service<LoadedTables>();
    // The id alone picks the table: 999999 is still looked up among the roles, 1000000 among the
    // monsters.
    return id <= kLastRoleSkill ? FindIn(tables.roleskills, kRoleTable, HasId(id))
                                : FindIn(tables.monsterskills, kMonsterTable, HasId(id));
}

SkillRef SkillData::GetPlayerSkill(const std::string& name) {
    // Skills without an icon are passed over.
    return FindIn(Service<LoadedTables>().roleskills, kRoleTable,
                  [&](const Skill& skill) { return skill.icon && skill.icon->name == name; });
}

Ref<SkillData> SkillData::GetAllSkills(bool containsMonster) {
    const Ref<SkillData> roles = Res::Manager::Load<SkillData>(kRoleTable);
    Ref<SkillData> all = roles ? MakeRef<SkillData>(*roles) : MakeRef<SkillData>();
    // The copied table still refers to the loaded table's list. Without a list of its own, the
    // monsters added below would end up in the roles' table. The records themselves stay shared.
    all->skills = MakeList(all->skills->items);
    if (const Ref<SkillData> monsters = containsMonster ? Res::Manager::Load<SkillData>(kMonsterTable) : nullptr) {
        for (const SkillRef& skill : monsters->skills->items) all->skills->Add(skill);
    }
    return all;
}

void SkillData::Clear() {
    LoadedTables& tables = Service<LoadedTables>();
    if (!Res::Manager::abdown()) {
        Log::Info("释放资源 skilldata ...");
        // Unloaded, each is read from its file again at the next look-up, whatever was changed in it.
        for (Ref<SkillData>* slot : {&tables.monsterskills, &tables.roleskills}) {
            if (IsLoaded(*slot)) (*slot)->unloaded = true;
        }
    }
    // Comes last, because the loop above needs the references to mark the tables.
    tables = {};
}

SkillRef MainViewSkillData::GetMainViewSkill(int id) {
    return id > kLastRoleSkill ? nullptr : FindIn(Service<LoadedTables>().roleskills, "mainview_roleskill", HasId(id));
}

void MainViewSkillData::OnClear() {
    Ref<SkillData>& slot = Service<LoadedTables>().roleskills;
    if (!Res::Manager::abdown()) {
        Log::Info("释放资源role  skilldata ...");
        // Unloaded, it is read from its file again at the next look-up, whatever was changed in it.
        if (slot) slot->unloaded = true;
    }
    slot = nullptr;
}
