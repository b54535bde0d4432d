/*
 * Gives the attribute record its field names and the operations that copy, blank and order it. The
 * bullet waves need the most care: `bulletWaveDic` holds them by delay and `bulletWaves` lists
 * those delays, both through shared references. `Clone` therefore gives the copy containers of its
 * own, `Reset` keeps the containers in place, and `SortBulletWave` has to run after the map
 * changes to bring the list into line.
 */
#include "battle/records/battle_attributes.h"

namespace DataStruct {

// The names are plain strings, so renaming a member does not rename its entry; data that uses a
// name depends on its exact spelling, as in `bossDamgeUp`.
void BattleAttributes::Describe(Description<BattleAttributes>& d) {
    d.Field("attack", &BattleAttributes::attack)
        .Field("defence", &BattleAttributes::defence)
        .Field("crit", &BattleAttributes::crit)
        .Field("critDamage", &BattleAttributes::critDamage)
        .Field("fireRate", &BattleAttributes::fireRate)
        .Field("dodge", &BattleAttributes::dodge)
        .Field("Hp", &BattleAttributes::Hp)
        .Field("moveSpeed", &BattleAttributes::moveSpeed)
        .Field("trackingFactor", &BattleAttributes::trackingFactor)
        .Field("aimingHero", &BattleAttributes::aimingHero)
        .Field("flyBack", &BattleAttributes::flyBack)
        .Field("ignoreBlock", &BattleAttributes::ignoreBlock)
        .Field("attackTimes", &BattleAttributes::attackTimes)
        .Field("damageAvoid", &BattleAttributes::damageAvoid)
        .Field("pierce", &BattleAttributes::pierce)
        .Field("reflect", &BattleAttributes::reflect)
        .Field("catapult", &BattleAttributes::catapult)
        .Field("bloodRecovery", &BattleAttributes::bloodRecovery)
        .Field("bulletSpeed", &BattleAttributes::bulletSpeed)
        .Field("Invincible", &BattleAttributes::Invincible)
        .Field("canMove", &BattleAttributes::canMove)
        .Field("canAttack", &BattleAttributes::canAttack)
        .Field("IgnoreTerrain", &BattleAttributes::IgnoreTerrain)
        .Field("hitBackDis", &BattleAttributes::hitBackDis)
        .Field("bulletLayer", &BattleAttributes::bulletLayer)
        .Field("delayAttack", &BattleAttributes::delayAttack)
        .Field("bulletWaves", &BattleAttributes::bulletWaves)
        .Field("colliderDamageReduce", &BattleAttributes::colliderDamageReduce)
        .Field("ballisticDamageReduce", &BattleAttributes::ballisticDamageReduce)
        .Field("bloodRecoveryEnhance", &BattleAttributes::bloodRecoveryEnhance)
        .Field("machinegunUp", &BattleAttributes::machinegunUp)
        .Field("shotgunUp", &BattleAttributes::shotgunUp)
        .Field("emitterUp", &BattleAttributes::emitterUp)
        .Field("sniperRifleUp", &BattleAttributes::sniperRifleUp)
        .Field("getGold", &BattleAttributes::getGold)
        .Field("exUp", &BattleAttributes::exUp)
        .Field("attackBossUp", &BattleAttributes::attackBossUp)
        .Field("attackMonsterUp", &BattleAttributes::attackMonsterUp)
        .Field("bossDamgeUp", &BattleAttributes::bossDamgeUp)
        .Field("monsterDamgeUp", &BattleAttributes::monsterDamgeUp)
        .Field("addHurt", &BattleAttributes::addHurt)
        .Field("damgeUp", &BattleAttributes::damgeUp)
        .Field("deadlyHit", &BattleAttributes::deadlyHit)
        .Field("bulletWaveDic", &BattleAttributes::bulletWaveDic);
}

Ref<BattleAttributes> BattleAttributes::Clone() const {
    auto copy = MakeRef<BattleAttributes>(*this);
    // The member-wise copy still shares both containers with the original. Without new ones, a
    // `Reset` of the copy would empty the original's waves.
    copy->bulletWaves = MakeList<int>();
    copy->bulletWaveDic = MakeMap<int, Ref<BulletInfo>>();
    return copy;
}

Ref<BattleAttributes> BattleAttributes::Reset(bool /*clearAll*/) {
    // Emptied in place, so others that hold this map see it empty as well. `bulletWaves` keeps its
    // old delays until `SortBulletWave` runs.
    bulletWaveDic->Clear();
    BattleAttributes fresh;
    // What is carried over here survives; the rest falls back to the defaults. With `attack` 50,
    // `canMove` false and `bulletLayer` 2, the result has 0, true and 2.
    fresh.ignoreBlock = ignoreBlock;
    fresh.canAttack = canAttack;
    fresh.bulletLayer = bulletLayer;
    fresh.bulletWaves = bulletWaves;
    fresh.bulletWaveDic = bulletWaveDic;
    *this = fresh;
    return this;
}

void BattleAttributes::SortBulletWave() {
    bulletWaves->Clear();
    for (const auto& [delay, wave] : bulletWaveDic->entries()) bulletWaves->Add(delay);
    // Waves fire from the shortest delay up, whatever order the map gives: the keys 300, 0 and 150
    // become 0, 150, 300.
    std::ranges::sort(bulletWaves->items);
}

}  // namespace DataStruct
