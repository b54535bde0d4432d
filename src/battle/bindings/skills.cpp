/*
 * Registers the records that describe a skill with the Lua state: the skill, its events and their
 * models, the shapes of its attacks and its curve, along with four enums and a pool of skill
 * lists. `BindSkills` calls two local helpers for the smaller records and then binds the skill
 * itself. Most entries are plain fields, so a script that writes one changes the record it holds.
 */
#include "battle/bindings/bindings.h"
#include "battle/records/skill.h"
#include "engine/render/texture.h"

namespace {

// Binds the five models before `SkillEvent`, whose fields `damageModel`, `roleAttr`, `bulletAttr`,
// `cloneModel` and `buffModel` lead to them. Scripts can build each of these classes and copy it
// with `Clone`. The strings repeat the C++ names letter for letter, `dealyHit` included; scripts
// write them that way, so a new spelling here breaks those scripts.
void BindEvents(Lua::State& lua) {
    lua.Class<EventDamageModel>("EventDamageModel")
        .Constructor<>()
        .Field("damage", &EventDamageModel::damage)
        .Method("Clone", &EventDamageModel::Clone);
    lua.Class<EventRoleModel>("EventRoleModel")
        .Constructor<>()
        .Field("attack", &EventRoleModel::attack)
        .Field("defence", &EventRoleModel::defence)
        .Field("crit", &EventRoleModel::crit)
        .Field("critDamage", &EventRoleModel::critDamage)
        .Field("fireRate", &EventRoleModel::fireRate)
        .Field("dodge", &EventRoleModel::dodge)
        .Field("HpUp", &EventRoleModel::HpUp)
        .Field("moveSpeed", &EventRoleModel::moveSpeed)
        .Method("Clone", &EventRoleModel::Clone);
    lua.Class<EventBulletModel>("EventBulletModel")
        .Constructor<>()
        .Field("bulletNum", &EventBulletModel::bulletNum)
        .Field("startAngle", &EventBulletModel::startAngle)
        .Field("offsetAngle", &EventBulletModel::offsetAngle)
        .Field("dirNum", &EventBulletModel::dirNum)
        .Field("intervalTime", &EventBulletModel::intervalTime)
        .Field("bulletWaves", &EventBulletModel::bulletWaves)
        .Field("triggerTime", &EventBulletModel::triggerTime)
        .Method("Clone", &EventBulletModel::Clone);
    lua.Class<EventCloneModel>("EventCloneModel")
        .Constructor<>()
        .Field("cloneID", &EventCloneModel::cloneID)
        .Field("delayTime", &EventCloneModel::delayTime)
        .Field("effect", &EventCloneModel::effect)
        .Method("Clone", &EventCloneModel::Clone);
    lua.Class<EventBuffModel>("EventBuffModel")
        .Constructor<>()
        .Field("name", &EventBuffModel::name)
        .Field("desc", &EventBuffModel::desc)
        .Field("buffType", &EventBuffModel::buffType)
        .Field("duration", &EventBuffModel::duration)
        .Field("effect", &EventBuffModel::effect)
        .Field("times", &EventBuffModel::times)
        .Field("intervalTime", &EventBuffModel::intervalTime)
        .Field("range", &EventBuffModel::range)
        .Field("rangeType", &EventBuffModel::rangeType)
        .Field("strength", &EventBuffModel::strength)
        .Field("benefits", &EventBuffModel::benefits)
        .Method("Clone", &EventBuffModel::Clone);
    // One class serves the different kinds of event, so the fields for buffs, clones, bullets and
    // attributes stand side by side. Buff methods of a role, such as `AttachEventBuff` and
    // `canAttach`, are given the event and not its `buffModel`.
    lua.Class<SkillEvent>("SkillEvent")
        .Constructor<>()
        .Field("eventID", &SkillEvent::eventID)
        .Field("type", &SkillEvent::type)
        .Field("waitMS", &SkillEvent::waitMS)
        .Field("delayAttack", &SkillEvent::delayAttack)
        .Field("expPower", &SkillEvent::expPower)
        .Field("goldPower", &SkillEvent::goldPower)
        .Field("hpRecover", &SkillEvent::hpRecover)
        .Field("equipSeed", &SkillEvent::equipSeed)
        .Field("dealyHit", &SkillEvent::dealyHit)
        .Field("intervalTime", &SkillEvent::intervalTime)
        .Field("lastTime", &SkillEvent::lastTime)
        .Field("damageModel", &SkillEvent::damageModel)
        .Field("roleAttr", &SkillEvent::roleAttr)
        .Field("bulletAttr", &SkillEvent::bulletAttr)
        .Field("cloneModel", &SkillEvent::cloneModel)
        .Field("buffModel", &SkillEvent::buffModel)
        .Method("Clone", &SkillEvent::Clone);
}

// Unlike the events, these classes are bound with neither a constructor nor `Clone`. A script
// reads and changes a shape through the skill that holds it, in `rect`, `sector`, `random` or
// `randomBomb`.
void BindShapes(Lua::State& lua) {
    lua.Class<SkillRectModel>("SkillRectModel")
        .Field("front", &SkillRectModel::front)
        .Field("width", &SkillRectModel::width)
        .Field("height", &SkillRectModel::height);
    lua.Class<SkillSectorModel>("SkillSectorModel")
        .Field("radius", &SkillSectorModel::radius)
        .Field("angle", &SkillSectorModel::angle);
    lua.Class<SkillRandomAttackModel>("SkillRandomAttackModel")
        .Field("radius", &SkillRandomAttackModel::radius)
        .Field("amout", &SkillRandomAttackModel::amout);
    lua.Class<SkillRandomBombModel>("SkillRandomBombModel")
        .Field("radius", &SkillRandomBombModel::radius)
        .Field("amout", &SkillRandomBombModel::amout)
        .Field("delay", &SkillRandomBombModel::delay)
        .Field("damageTime", &SkillRandomBombModel::damageTime)
        .Field("effectTime", &SkillRandomBombModel::effectTime);
    // Scripts can sample the curve but are given no access to its points. A lambda is needed
    // because `Evaluate` belongs to the member `curve`, and a pointer to a member of `SkillCurve`
    // cannot reach through to it. `self` comes by reference, so sampling copies no curve.
    lua.Class<SkillCurve>("SkillCurve").Method("Evaluate", [](SkillCurve& self, float time) {
        return self.curve.Evaluate(time);
    });
}

}  // namespace

// Enums and small records come first, then the skill that is built from them. Calling this loads
// no skill; it just makes the types known to scripts.
void BindSkills(Lua::State& lua) {
    // The values of the enums are not listed in this function, just each type and its script name.
    // `eBuffType` is also the last argument of `SkillManager.LuaSkillManagerAddHp`, where nil
    // stands for `Default`.
    lua.Enum<eAttackType>("eAttackType");
    lua.Enum<eBuffType>("eBuffType");
    lua.Enum<eRangeType>("eRangeType");
    lua.Enum<eSkillTarget>("eSkillTarget");
    BindEvents(lua);
    BindShapes(lua);
    // Where a skill comes from decides whether a script may write to it.
    // `SkillManager.GetRoleSkill` hands out a copy, so setting `bulletSpeed` on it leaves the
    // table's record as it was. `GetPlayerSkill` hands out the record itself, and the same write
    // would show wherever that record is read; call `Clone` and change the copy instead.
    lua.Class<Skill>("Skill")
        .Constructor<>()
        .Field("isInitSkill", &Skill::isInitSkill)
        .Field("id", &Skill::id)
        .Field("name", &Skill::name)
        .Field("desc", &Skill::desc)
        .Field("skillType", &Skill::skillType)
        .Field("triggerCon", &Skill::triggerCon)
        .Field("triggerSeed", &Skill::triggerSeed)
        .Field("overlayCount", &Skill::overlayCount)
        .Field("maxTimes", &Skill::maxTimes)
        .Field("skillRange", &Skill::skillRange)
        .Field("skillTarget", &Skill::skillTarget)
        .Field("targetRange", &Skill::targetRange)
        .Field("icon", &Skill::icon)
        .Field("effect", &Skill::effect)
        .Field("warningEffect", &Skill::warningEffect)
        .Field("trailObj", &Skill::trailObj)
        .Field("hitEffect", &Skill::hitEffect)
        .Field("boomRange", &Skill::boomRange)
        .Field("DOT", &Skill::DOT)
        .Field("DOTeffect", &Skill::DOTeffect)
        .Field("aimingHero", &Skill::aimingHero)
        .Field("bulletRoots", &Skill::bulletRoots)
        .Field("active", &Skill::active)
        .Field("hotLv", &Skill::hotLv)
        .Field("activeInitArea", &Skill::activeInitArea)
        .Field("activeExcuteArea", &Skill::activeExcuteArea)
        .Field("initEventList", &Skill::initEventList)
        .Field("excuteEventList", &Skill::excuteEventList)
        .Field("rect", &Skill::rect)
        .Field("sector", &Skill::sector)
        .Field("random", &Skill::random)
        .Field("randomBomb", &Skill::randomBomb)
        .Field("attr", &Skill::attr)
        .Field("caster", &Skill::caster)
        .Field("attackType", &Skill::attackType)
        .Field("curveAnim", &Skill::curveAnim)
        .Field("deadlyHit", &Skill::deadlyHit)
        .Field("ignoreBlock", &Skill::ignoreBlock)
        .Field("canContinuous", &Skill::canContinuous)
        .Field("canPierce", &Skill::canPierce)
        .Field("canReflect", &Skill::canReflect)
        .Field("reflectFactor", &Skill::reflectFactor)
        .Field("canCatapult", &Skill::canCatapult)
        .Field("showLineTime", &Skill::showLineTime)
        .Field("lineWidth", &Skill::lineWidth)
        .Field("colliderRadius", &Skill::colliderRadius)
        .Field("fireDelay", &Skill::fireDelay)
        .Field("suroundColliderDis", &Skill::suroundColliderDis)
        .Field("bulletSpeed", &Skill::bulletSpeed)
        .Field("addBulletSpeed", &Skill::addBulletSpeed)
        .Field("trackingFactor", &Skill::trackingFactor)
        .Field("flyBack", &Skill::flyBack)
        .Field("SkillCasterType", &Skill::SkillCasterType)
        .Method("FindInitEvent", &Skill::FindInitEvent)
        .Method("FindExcuteEvent", &Skill::FindExcuteEvent)
        .Method("FindEvent", &Skill::FindEvent)
        .Method("FindAllExcuteEvents", &Skill::FindAllExcuteEvents)
        .Method("Clone", &Skill::Clone);
    // The lists hold `SkillRef`, the handle that methods such as `AttackRandomTarget` take, and
    // not `Skill` by value.
    BindListPool<SkillRef>(lua, "SkillListPoolUtil");
}
