/*
 * Gives scripts two tables of static members: the game's switches and settings, and the calls that
 * lead into the rules written in Lua. `BindRules` registers both. Neither table needs an object
 * with state, so an empty `Stateless` stands behind each constructor. `AddHp` is a local adapter
 * that fills in arguments left out; the other rule calls are bound directly.
 */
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

// `value` is signed: damage goes in below 0, as in `ApplyDamage`, which passes minus its `damage`,
// so that 5 damage arrives as -5. A script may stop after `value`, which leaves the flags and the
// type empty.
void AddHp(Role caster, Role effector, int value, Flag force, Flag meetCrit, Flag playEffect, Flag deadlyHit,
           std::optional<eBuffType> buffType) {
    // An empty optional does not equal true, so a nil flag becomes false. A call with just a
    // caster, an effector and -5 thus goes on with four false flags and `Default`.
    SkillManager::LuaSkillManagerAddHp(caster, effector, value, force == true, meetCrit == true, playEffect == true,
                                       deadlyHit == true, buffType.value_or(eBuffType::Default));
}

}  // namespace

void BindRules(Lua::State& lua) {
    using G = GlobalManager;
    // `pause`, `enabledBT` and `inBattle` go through setters because a write has work to do, such
    // as starting or stopping the projectiles' runner; bound as plain variables they would change
    // a value and skip that work. `DeviceType` has no setter. `renewal` and `downMaxNum` live in
    // `Web::Variables`, though scripts find them here.
    lua.Class<Stateless<G>>("GlobalManager")
        .Constructor<>()
        .Note("an empty table; every member belongs to `GlobalManager` itself")
        .Variable("selectChapter", &G::selectChapter)
        .Note("the one chapter whose assets are loaded, or -1 for all")
        .Variable("TeaAppid", &G::TeaAppid)
        .Note("the build's analytics id, for the scripts")
        .Variable("renewal", &Web::Variables::renewal)
        .Note("whether each new download starts afresh (true)")
        .Variable("downMaxNum", &Web::Variables::downMaxNum)
        .Note("how many downloads run at once (10)")
        .Variable("MeshBroken", &G::MeshBroken)
        .Note("whether dead enemies may break apart (true)")
        .Variable("BloodShow", &G::BloodShow)
        .Note("whether wounds and blood are shown (true)")
        .StaticGetter("DeviceType", [] { return G::DeviceType; })
        .Note("always 2")
        .StaticProperty("pause", G::pause, G::SetPause)
        .Note("pauses the game: scaled time stops, and so do the trees; attacks run on in real time")
        .StaticProperty("enabledBT", G::enabledBT, G::SetEnabledBT)
        .Note("whether the enemies' trees run; writing true starts them all again")
        .StaticProperty("inBattle", G::inBattle, G::SetInBattle)
        .Note(
            "whether a battle runs; setting it starts the projectiles' runner, the stage light and breaking meshes, "
            "clearing it stops them and clears the blood and the fragments")
        .Function("BehaviorTreeClear", G::BehaviorTreeClear)
        .Note("takes down every enemy's tree");

    using namespace SkillManager;
    // The tag makes `Stateless<Skill>` a different type from `Stateless<G>`, so the two tables do
    // not share one registration. The `using` directive above brings in the short function names;
    // a function called `AddHp` in that namespace would make the local one ambiguous here. `OnHit`
    // takes the bullet before the skill but `CheckRoleDie` the skill before the bullet, so do not
    // copy an argument list from one to the other.
    lua.Class<Stateless<Skill>>("SkillManager")
        .Constructor<>()
        .Note("an empty table; every member belongs to `SkillManager` itself")
        .Function("LuaSkillManagerAddHp", AddHp)
        .Note("caster, effector, value, force, meetCrit, playEffect, deadlyHit, buffType",
              "calls `LuaSkillManager.AddHp` with these; the flags default to false, `buffType` to `Default`")
        .Function("LuaTriggerSkillManager", LuaTriggerSkillManager)
        .Note("code, victim, attacker, skill, bullet", "calls `LuaSkillManager.TryTriggerSkill` with these")
        .Function("LuaProcessExcuteSkill", LuaProcessExcuteSkill)
        .Note("skill", "calls `LuaSkillManager.ProcessExcuteSkill` with `skill`")
        .Function("OnHit", OnHit)
        .Note("attacker, victim, bullet, skill",
              "calls `CoreBattleManager.OnHit(attacker, victim, skill, bullet)`: note the order")
        .Function("CheckRoleDie", CheckRoleDie)
        .Note("attacker, victim, skill, bullet", "calls `CoreBattleManager.CheckRoleDie` with these")
        .Function("LuaSkillManagerResetStandSkills", LuaSkillManagerResetStandSkills)
        .Note("role", "calls `LuaSkillManager.ResetStandSkills` with `role`")
        .Function("FetchLuaSkillManager", FetchLuaSkillManager)
        .Note(
            "finds the tables `LuaSkillManager` and `CoreBattleManager` that the calls above reach, where not found "
            "yet")
        .Function("DisposeLua", DisposeLua)
        .Note("forgets the rules' functions; the next call looks them up again")
        .Function("InitRoleAttributes", InitRoleAttributes)
        .Note("data", "resets `data` (`DataStruct.BattleData.Reset`) as a role starts; nil logs an error")
        .Function("GetRoleSkill", GetRoleSkill)
        .Note(
            "id",
            "a copy of the skill `id` of `roleskill` (up to 999999) or `monsterskill`, or nil with an error in the log")
        .Function("GetMainViewRoleSkill", GetMainViewRoleSkill)
        .Note("id", "the same as `GetRoleSkill`")
        .Function("GetPlayerSkill", GetPlayerSkill)
        .Note("name",
              "the record itself (not a copy) of the power whose icon is named `name`, or nil with an error in the "
              "log; do not change it")
        .Function("ClearMainViewSkills", ClearMainViewSkills)
        .Note("forgets the home view's table of skills")
        .Function("Clear", Clear)
        .Note("does nothing: the skill tables are `SkillData`'s, and nothing else is kept");
}
