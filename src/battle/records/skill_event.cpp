/*
 * Pairs the fields of skill events and their payloads with the names they are described under, and
 * copies whole events. A new event holds one payload of each kind, whatever its `type`. The lists
 * and `Clone` are kept in step with the structs by hand: a new member is not described until it
 * gets a `Field` line, and a new payload is shared between copies until `Clone` copies it.
 */
#include "battle/records/skill_event.h"

void EventDamageModel::Describe(Description<EventDamageModel>& d) { d.Field("damage", &EventDamageModel::damage); }

// The names are plain strings, separate from the members, so renaming a member does not rename its
// described field.
void EventRoleModel::Describe(Description<EventRoleModel>& d) {
    d.Field("attack", &EventRoleModel::attack)
        .Field("defence", &EventRoleModel::defence)
        .Field("crit", &EventRoleModel::crit)
        .Field("critDamage", &EventRoleModel::critDamage)
        .Field("fireRate", &EventRoleModel::fireRate)
        .Field("dodge", &EventRoleModel::dodge)
        .Field("HpUp", &EventRoleModel::HpUp)
        .Field("moveSpeed", &EventRoleModel::moveSpeed);
}

// A fresh model has `bulletWaves` at 1 and its other numbers at 0.
void EventBulletModel::Describe(Description<EventBulletModel>& d) {
    d.Field("bulletNum", &EventBulletModel::bulletNum)
        .Field("startAngle", &EventBulletModel::startAngle)
        .Field("offsetAngle", &EventBulletModel::offsetAngle)
        .Field("dirNum", &EventBulletModel::dirNum)
        .Field("intervalTime", &EventBulletModel::intervalTime)
        .Field("bulletWaves", &EventBulletModel::bulletWaves)
        .Field("triggerTime", &EventBulletModel::triggerTime);
}

// `delayTime` is a fraction, 0.3 by default, so the rule that whole-number times are milliseconds
// does not cover it.
void EventCloneModel::Describe(Description<EventCloneModel>& d) {
    d.Field("cloneID", &EventCloneModel::cloneID)
        .Field("delayTime", &EventCloneModel::delayTime)
        .Field("effect", &EventCloneModel::effect);
}

void EventBuffModel::Describe(Description<EventBuffModel>& d) {
    d.Field("name", &EventBuffModel::name)
        .Field("desc", &EventBuffModel::desc)
        .Field("buffType", &EventBuffModel::buffType)
        .Field("duration", &EventBuffModel::duration)
        .Field("effect", &EventBuffModel::effect)
        .Field("times", &EventBuffModel::times)
        .Field("intervalTime", &EventBuffModel::intervalTime)
        .Field("range", &EventBuffModel::range)
        .Field("rangeType", &EventBuffModel::rangeType)
        .Field("strength", &EventBuffModel::strength)
        .Field("benefits", &EventBuffModel::benefits);
}

// `intervalTime` is a float here and starts at -1, unlike the whole-number field of the same name
// in the buff and bullet payloads.
void SkillEvent::Describe(Description<SkillEvent>& d) {
    d.Field("eventID", &SkillEvent::eventID)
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
        .Field("buffModel", &SkillEvent::buffModel);
}

// Copying the record copies its references, so at first both events point at the same payloads;
// four are then replaced, and none of these may be null. Changing `bulletAttr->bulletNum` from 3
// to 5 in the copy leaves the original at 3, while a change to `cloneModel->cloneID` shows in
// both.
Ref<SkillEvent> SkillEvent::Clone() const {
    auto copy = MakeRef<SkillEvent>(*this);
    copy->damageModel = damageModel->Clone();
    copy->roleAttr = roleAttr->Clone();
    copy->bulletAttr = bulletAttr->Clone();
    copy->buffModel = buffModel->Clone();
    return copy;
}
