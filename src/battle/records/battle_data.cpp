/*
 * Keeps a role's live combat values, its skill lists and the player's levels. The live values are
 * copied from a shared `BattleAttributes` record by `ApplyOrg`, which can run again later to undo
 * changes to them. The main skills form a ring in which `SwitchSkillById` looks for the next
 * active one.
 */
#include "battle/records/battle_data.h"

#include "battle/roles/role_control_base.h"
#include "engine/base/log.h"
#include "script/tables/configs.h"

void SurroundInfo::Add(SkillRef skill) {
    skills->Add(std::move(skill));
    // Counted here and not from the list, so a skill put straight into `skills` does not show in
    // `Count`.
    ++_count;
}

void SurroundInfo::Clear() {
    skills->Clear();
    _count = 0;
}

namespace DataStruct {

BattleData::BattleData(Ref<BattleAttributes> battleAttr) {
    SetBattleData(std::move(battleAttr));
    // Has to follow `SetBattleData`, which sets `maxHp`.
    curHp = maxHp;
}

void BattleData::SetBattleData(Ref<BattleAttributes> battleAttr) {
    orgAttr = &*battleAttr;
    ApplyOrg();
}

void BattleData::ApplyOrg() {
    const BattleAttributes& org = *orgAttr;
    orgAttack = org.attack;
    aimingHero = org.aimingHero;
    attackTimes = org.attackTimes;
    bloodRecovery = org.bloodRecovery;
    bulletSpeed = org.bulletSpeed;
    canAttack = org.canAttack;
    canMove = org.canMove;
    catapult = org.catapult;
    pierce = org.pierce;
    crit = org.crit;
    critDamage = org.critDamage;
    // This writes to the shared record itself: a designed 0.9 becomes 0.75 for everyone who holds
    // `orgAttr`.
    SetDamageAvoid(org.damageAvoid);
    deadlyHit = org.deadlyHit;
    defence = org.defence;
    dodge = org.dodge;
    fireRate = org.fireRate;
    hitBackDis = org.hitBackDis;
    maxHp = org.Hp;
    Invincible = org.Invincible;
    moveSpeed = org.moveSpeed;
    reflect = org.reflect;
    trackingFactor = org.trackingFactor;
}

void BattleData::Reset() {
    bloodRecovery = 0;
    bulletWaveDic->Clear();
    surroundSkills->Clear();
    learnTimes = 0;
}

void BattleData::Release() {
    skills->Clear();
    mainSkills->Clear();
    Reset();
}

int BattleData::attack() const { return ToInt(static_cast<float>(orgAttack) * owner->attackFactor); }

const std::string& BattleData::name() const { return owner->name(); }

std::vector<int> BattleData::GetShowSkill() const {
    std::vector<int> ids;
    // A negative start counts as 0, and one past the end gives an empty result.
    for (int i = std::max(showSkillStart, 0); i < skills->Count(); ++i) ids.push_back(skills->At(i)->id);
    return ids;
}

SkillRef BattleData::GetSkillByID(int skillID) const {
    const auto found = std::ranges::find(skills->items, skillID, [](const SkillRef& skill) { return skill->id; });
    return found == skills->items.end() ? nullptr : *found;
}

void BattleData::GetSkillByType_New(int skillType, SkillList ret) const {
    // `ret` may be the very list that is searched.
    for (int i = 0, count = skills->Count(); i < count; ++i) {
        // The types are bit masks: 6 finds skills of type 2 or 4, but not of type 8.
        if (skills->At(i)->skillType & skillType) ret->Add(skills->At(i));
    }
}

SkillRef BattleData::SwitchSkillById(int id) {
    const int count = mainSkills->Count();
    for (int step = 0; step < count; ++step) {
        // `id` is a position and may lie outside the list. The added `count` offsets C++'s
        // negative remainders: with three skills, -1 starts at 2 and 3 starts at 0. An empty list
        // never gets here, so there is no division by zero.
        const int index = (id % count + count + step) % count;
        if (!mainSkills->At(index)->active) continue;
        skillIndex = index;
        return curSkill = mainSkills->At(index);
    }
    Log::Error("没有激活的技能可用");
    return nullptr;
}

SkillRef BattleData::SwitchTo(int index) {
    // With no main skills the current one stays and nothing is logged; with none active it becomes
    // null.
    if (!mainSkills->Empty()) curSkill = SwitchSkillById(skillIndex = index);
    return curSkill;
}

void PlayerBattleData::AddExp(int value, bool fromInner) {
    // Only the first round may add the stored experience; later rounds carry just the remainder.
    // If levels 1 to 3 need 100, 150 and 200, a gain of 250 on top of 30 makes 280, then 180 at
    // level 2 and 30 at level 3, where it stops.
    for (;; fromInner = true) {
        Log::Info("增加经验   {}", value);
        const int need = Configs::level_battle()->At(curLevel_)->battle_exp;
        Log::Info("增加经验：升级值- {}", need);
        if (!fromInner) {
            value = ToInt(static_cast<float>(value) + exp());
            Log::Info("增加经验：升级后exp- {}", value);
        }
        // The `INT32_MAX` test comes first so that `curLevel_ + 1` cannot overflow.
        if (value < need || curLevel_ == INT32_MAX || !Configs::level_battle()->Contains(curLevel_ + 1)) break;
        ++curLevel_;
        exp_ = 0;
        value = ToInt(double(value) - need);
    }
    exp_ = value;
    Log::Info("增加经验：最后升级后exp- {}", value);
}

}  // namespace DataStruct
