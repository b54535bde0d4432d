/*
 * Describes skill records, finds their events and makes copies of them. A skill has two event
 * lists, one for the init area and one for the execute area, each with a switch that hides it from
 * the single-event searches. `Clone` separates the copy from the original where the two would
 * otherwise change each other's events, shapes or attributes.
 */
#include "battle/records/skill.h"

#include "engine/render/texture.h"

namespace {

// The list's order decides between several events of one type. Entries must not be null, as each
// one's type is read.
Ref<SkillEvent> FirstOfType(const SkillEventList& events, int type) {
    const auto found = std::ranges::find(events->items, type, [](const Ref<SkillEvent>& event) { return event->type; });
    return found == events->items.end() ? nullptr : *found;
}

// Copying the list alone would leave both skills pointing at the same events, so each event is
// cloned as well.
SkillEventList CloneAll(const SkillEventList& events) {
    SkillEventList copies = MakeList<Ref<SkillEvent>>();
    for (const Ref<SkillEvent>& event : events->items) copies->Add(event->Clone());
    return copies;
}

}  // namespace

void SkillRectModel::Describe(Description<SkillRectModel>& d) {
    d.Field("front", &SkillRectModel::front)
        .Field("width", &SkillRectModel::width)
        .Field("height", &SkillRectModel::height);
}

void SkillSectorModel::Describe(Description<SkillSectorModel>& d) {
    d.Field("radius", &SkillSectorModel::radius).Field("angle", &SkillSectorModel::angle);
}

void SkillRandomAttackModel::Describe(Description<SkillRandomAttackModel>& d) {
    // `amout` is the member's own spelling and the described name too; data has to use the same
    // one.
    d.Field("radius", &SkillRandomAttackModel::radius).Field("amout", &SkillRandomAttackModel::amout);
}

void SkillRandomBombModel::Describe(Description<SkillRandomBombModel>& d) {
    d.Field("radius", &SkillRandomBombModel::radius)
        .Field("amout", &SkillRandomBombModel::amout)
        .Field("delay", &SkillRandomBombModel::delay)
        .Field("damageTime", &SkillRandomBombModel::damageTime)
        .Field("effectTime", &SkillRandomBombModel::effectTime);
}

// The nested records, such as `rect`, `sector` and `attr`, bring descriptions of their own. A
// member left out of this chain is unknown to whatever works through the description, though
// `Clone` still copies it.
void Skill::Describe(Description<Skill>& d) {
    d.Field("isInitSkill", &Skill::isInitSkill)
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
        .Field("SkillCasterType", &Skill::SkillCasterType);
}

void Codec<Ref<SkillCurve>>::Load(Ref<SkillCurve>& shared, const Source& source) {
    // A JSON null gives no curve. Anything else is read straight into a new object's `curve`, so
    // the data holds the curve itself with no object around it, and each load makes a separate
    // one.
    shared = source.json().IsNull() ? nullptr : MakeRef<SkillCurve>();
    if (shared) Read(source, shared->curve);
}

Ref<SkillEvent> Skill::FindInitEvent(int type) const {
    // With the area switched off the result is null, even if the list has a matching event.
    return activeInitArea ? FirstOfType(initEventList, type) : nullptr;
}

Ref<SkillEvent> Skill::FindExcuteEvent(int type) const {
    return activeExcuteArea ? FirstOfType(excuteEventList, type) : nullptr;
}

Ref<SkillEvent> Skill::FindEvent(int type) const {
    const Ref<SkillEvent> event = FindInitEvent(type);
    // Init events win: when both areas hold the type, the execute one is returned only if the init
    // area is off.
    return event ? event : FindExcuteEvent(type);
}

void Skill::FindAllExcuteEvents(int type, SkillEventList ret) const {
    // `ret` may be the very list that is searched.
    for (const Ref<SkillEvent>& event : std::vector(excuteEventList->items)) {
        if (event->type == type) ret->Add(event);
    }
}

SkillRef Skill::Clone() const {
    // A member-wise copy, in which references still point at the original's objects; the lines
    // below replace those that the copy needs for itself.
    auto copy = MakeRef<Skill>(*this);
    copy->initEventList = CloneAll(initEventList);
    copy->excuteEventList = CloneAll(excuteEventList);
    // The three shapes and `attr` have to be present, since each is cloned without a test.
    copy->rect = rect->Clone();
    copy->sector = sector->Clone();
    copy->random = random->Clone();
    // Cloned first, because `Reset` works in place and would wipe the original. The copy starts
    // with no bonuses: an `attack` of 20 becomes 0, while `ignoreBlock`, `canAttack` and
    // `bulletLayer` carry over.
    copy->attr = attr->Clone()->Reset(false);
    return copy;
}
