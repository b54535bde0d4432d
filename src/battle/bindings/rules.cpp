#include "battle/bindings/bindings.h"
#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/skill_manager.h"
#include "resources/web/down_item.h"

namespace {

using Flag = std::optional<bool>;

/// What `New` gives for a class that has only static members.
template <class Tag>
struct Stateless final : Counted {};

void AddHp(Role caster, Role effector, int value, Flag force, Flag meetCrit, Flag playEffect, Flag deadlyHit,
           std::optional<eBuffType> buffType) {
    SkillManager::LuaSkillManagerAddHp(caster, effector, value, force == true, meetCrit == true, playEffect == true,
                                       deadlyHit == true, buffType.value_or(eBuffType::Default));
}

}  // namespace

void BindRules(Lua::State& lua) {
    using G = GlobalManager;
    lua.Class<Stateless<G>>("GlobalManager")
        .Constructor<>()
        .Variable("selectChapter", &G::selectChapter)
        .Variable("TeaAppid", &G::TeaAppid)
        .Variable("renewal", &Web::Variables::renewal)
        .Variable("downMaxNum", &Web::Variables::downMaxNum)
        .Variable("MeshBroken", &G::MeshBroken)
        .Variable("BloodShow", &G::BloodShow)
        .StaticGetter("DeviceType", [] { return G::DeviceType; })
        .StaticProperty("pause", G::pause, G::SetPause)
        .StaticProperty("enabledBT", G::enabledBT, G::SetEnabledBT)
        .StaticProperty("inBattle", G::inBattle, G::SetInBattle)
        .Function("BehaviorTreeClear", G::BehaviorTreeClear);

    using namespace SkillManager;
    lua.Class<Stateless<Skill>>("SkillManager")
        .Constructor<>()
        .Function("LuaSkillManagerAddHp", AddHp)
        .Function("LuaTriggerSkillManager", LuaTriggerSkillManager)
        .Function("LuaProcessExcuteSkill", LuaProcessExcuteSkill)
        .Function("OnHit", OnHit)
        .Function("CheckRoleDie", CheckRoleDie)
        .Function("LuaSkillManagerResetStandSkills", LuaSkillManagerResetStandSkills)
        .Function("FetchLuaSkillManager", FetchLuaSkillManager)
        .Function("DisposeLua", DisposeLua)
        .Function("InitRoleAttributes", InitRoleAttributes)
        .Function("GetRoleSkill", GetRoleSkill)
        .Function("GetMainViewRoleSkill", GetMainViewRoleSkill)
        .Function("GetPlayerSkill", GetPlayerSkill)
        .Function("ClearMainViewSkills", ClearMainViewSkills)
        .Function("Clear", Clear);
}
