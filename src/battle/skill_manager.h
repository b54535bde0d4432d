#pragma once

#include "battle/records/battle_data.h"

class Bullet;

/// The door to the battle's rules, which are script functions. A missing function, and an error in one,
/// reach the caller.
namespace SkillManager {

// The trigger codes that the program uses; the others belong to the scripts.
constexpr int kAttackFired = 1;
constexpr int kStanding = 10;

void LuaTriggerSkillManager(int eSkillTriggerCon, Handle<RoleControlBase> victim, Handle<RoleControlBase> attacker,
                            SkillRef srcSkill, Ref<Bullet> srcBullet);
void LuaProcessExcuteSkill(SkillRef skill);
/// Both of the above, as every attack ends: the second only for a skill that is triggered by attacking.
void ReportAttack(Handle<RoleControlBase> role, SkillRef skill);
void OnHit(Handle<RoleControlBase> attacker, Handle<RoleControlBase> victim, Ref<Bullet> bullet, SkillRef skill);
void CheckRoleDie(Handle<RoleControlBase> attacker, Handle<RoleControlBase> victim, SkillRef skill, Ref<Bullet> bullet);
void LuaSkillManagerAddHp(Handle<RoleControlBase> caster, Handle<RoleControlBase> effector, int value,
                          bool force = false, bool meetCrit = false, bool playEffect = false, bool deadlyHit = false,
                          eBuffType buffType = eBuffType::Default);
void LuaSkillManagerResetStandSkills(Handle<RoleControlBase> role);

/// Looks the two tables up, which logs one that is missing.
void FetchLuaSkillManager();
/// Lets go of the kept functions, so that each is looked up again.
void DisposeLua();

void InitRoleAttributes(BattleDataRef battleData);

// Each logs a skill that does not exist.
/// A copy of the table's record.
SkillRef GetRoleSkill(int id);
inline SkillRef GetMainViewRoleSkill(int id) { return GetRoleSkill(id); }
/// The table's own record, by the name of its icon.
SkillRef GetPlayerSkill(const std::string& name);
void ClearMainViewSkills();
/// Does nothing: no skill is kept here.
inline void Clear() {}

}  // namespace SkillManager
