/*
 * Lists the fields of buff rows, of the asset that holds them and of talents under the names by
 * which they are described. A field added to one of these structs has to be added here too, or its
 * description will lack it.
 */
#include "battle/records/buff.h"

void Buff::Describe(Description<Buff>& d) {
    d.Field("ownerSkill", &Buff::ownerSkill)
        .Field("id", &Buff::id)
        .Field("name", &Buff::name)
        .Field("desc", &Buff::desc)
        .Field("buffType", &Buff::buffType)
        .Field("priority", &Buff::priority)
        .Field("duration", &Buff::duration)
        .Field("effect", &Buff::effect)
        .Field("times", &Buff::times)
        .Field("intervalTime", &Buff::intervalTime)
        .Field("range", &Buff::range)
        .Field("rangeType", &Buff::rangeType)
        .Field("strength", &Buff::strength);
}

void BuffData::Describe(Description<BuffData>& d) {
    // The editor's position is described along with the rows, so it is part of the same data.
    d.Field("buffs", &BuffData::buffs).Field("curIndex", &BuffData::curIndex).Field("scrollPos", &BuffData::scrollPos);
}

void TalentData::Describe(Description<TalentData>& d) {
    d.Field("isSolidTalent", &TalentData::isSolidTalent)
        .Field("level", &TalentData::level)
        .Field("talentName", &TalentData::talentName)
        .Field("talentID", &TalentData::talentID)
        .Field("ID", &TalentData::ID);
}
