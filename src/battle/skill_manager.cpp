/*
 * Forwards battle events to the script tables that hold the rules, and fetches skill records for
 * roles. The calls into the scripts go through one shared Rules object, which keeps the tables and
 * the callable functions together; DisposeLua swaps it for a fresh one. The skill lookups go to
 * SkillData and log an error when nothing is found.
 */
#include "battle/skill_manager.h"

#include "battle/projectiles/bullet.h"
#include "battle/records/skill_data.h"
#include "engine/base/log.h"
#include "script/lua_manager.h"
#include "script/script_function.h"

namespace {

constexpr std::string_view kSkillTable = "LuaSkillManager";
constexpr std::string_view kBattleTable = "CoreBattleManager";

// The initializers name the script functions, so a default-built object already knows what to
// call. The tables start empty and are filled by FetchLuaSkillManager.
struct Rules {
    Lua::Table _LuaSkillManager;
    Lua::Table _LuaCoreBattleManager;
    ScriptFunction _LuaTriggerSkillManager{kSkillTable, "TryTriggerSkill"};
    ScriptFunction _LuaCastSkill{kSkillTable, "ProcessExcuteSkill"};
    ScriptFunction LuaOnHit{kBattleTable, "OnHit"};
    ScriptFunction LuaCheckRoleDie{kBattleTable, "CheckRoleDie"};
    ScriptFunction _LuaSkillManagerAddHp{kSkillTable, "AddHp"};
    ScriptFunction _LuaSMResetStandSkills{kSkillTable, "ResetStandSkills"};
};

}  // namespace

// The victim comes before the attacker here, the reverse of OnHit and CheckRoleDie.
void SkillManager::LuaTriggerSkillManager(int eSkillTriggerCon, Role victim, Role attacker, SkillRef srcSkill,
                                          Ref<Bullet> srcBullet) {
    Service<Rules>()._LuaTriggerSkillManager.Call(eSkillTriggerCon, victim, attacker, srcSkill, srcBullet);
}

void SkillManager::LuaProcessExcuteSkill(SkillRef skill) { Service<Rules>()._LuaCastSkill.Call(skill); }

void SkillManager::ReportAttack(Role role, SkillRef skill) {
    // The firing role is passed in the victim's place, with no attacker. This general event goes
    // out for any skill; the skill itself runs afterwards, and just when firing is its own
    // trigger.
    LuaTriggerSkillManager(kAttackFired, role, nullptr, nullptr, nullptr);
    if (skill->triggerCon == kAttackFired) LuaProcessExcuteSkill(skill);
}

void SkillManager::OnHit(Role attacker, Role victim, Ref<Bullet> bullet, SkillRef skill) {
    // The script takes the skill before the bullet, unlike this method's own parameters.
    Service<Rules>().LuaOnHit.Call(attacker, victim, skill, bullet);
}

void SkillManager::CheckRoleDie(Role attacker, Role victim, SkillRef skill, Ref<Bullet> bullet) {
    Service<Rules>().LuaCheckRoleDie.Call(attacker, victim, skill, bullet);
}

void SkillManager::LuaSkillManagerAddHp(Role caster, Role effector, int value, bool force, bool meetCrit,
                                        bool playEffect, bool deadlyHit, eBuffType buffType) {
    Service<Rules>()._LuaSkillManagerAddHp.Call(caster, effector, value, force, meetCrit, playEffect, deadlyHit,
                                                buffType);
}

void SkillManager::LuaSkillManagerResetStandSkills(Role role) { Service<Rules>()._LuaSMResetStandSkills.Call(role); }

void SkillManager::FetchLuaSkillManager() {
    Rules& rules = Service<Rules>();
    const Lua::State& lua = Lua::LuaManager::instance()->lua();
    // A table already held is kept, so repeated calls fetch just what is lacking.
    if (!rules._LuaSkillManager) rules._LuaSkillManager = lua.GetTable(kSkillTable);
    if (!rules._LuaCoreBattleManager) rules._LuaCoreBattleManager = lua.GetTable(kBattleTable);
}

void SkillManager::DisposeLua() {
    FetchLuaSkillManager();
    // Assigning a default object drops the held tables and gives the functions their names again.
    Service<Rules>() = {};
}

void SkillManager::InitRoleAttributes(BattleDataRef battleData) {
    if (battleData) {
        battleData->Reset();
    } else {
        Log::Error("battleData 不存在!!!");
    }
}

SkillRef SkillManager::GetRoleSkill(int id) {
    // The role gets a copy of its own, so changes to it do not reach the record in SkillData.
    if (const SkillRef skill = SkillData::GetSkill(id)) return skill->Clone();
    Log::Error("id == 对应技能不存在{}", id);
    return nullptr;
}

SkillRef SkillManager::GetPlayerSkill(const std::string& name) {
    // Unlike GetRoleSkill, this makes no clone and hands on what SkillData returns. After the
    // error is logged, the caller still receives null and has to check for it.
    SkillRef skill = SkillData::GetPlayerSkill(name);
    if (!skill) Log::Error("name == 对应技能不存在{}", name);
    return skill;
}

void SkillManager::ClearMainViewSkills() { MainViewSkillData::OnClear(); }
