#pragma once

#include "engine/base/description.h"

/// One wave of bullets.
struct BulletInfo final : Counted {
    static void Describe(Description<BulletInfo>& d) { d.Field("dic", &BulletInfo::dic); }

    /// How many bullets leave at each yaw, in degrees.
    MapRef<int, int> dic = MakeMap<int, int>();
};

/// By their delay in milliseconds.
using BulletWaves = MapRef<int, Ref<BulletInfo>>;

namespace DataStruct {

/// A role's designed attributes, or a skill's bonus to them. Most are only read by the scripts' rules.
struct BattleAttributes final : Counted {
    static void Describe(Description<BattleAttributes>& d);

    /// The copy has no bullet waves.
    Ref<BattleAttributes> Clone() const;
    /// Back to the values of a new record, but for `ignoreBlock`, `canAttack`, `bulletLayer` and `bulletWaves`.
    Ref<BattleAttributes> Reset(bool clearAll);
    void SortBulletWave();

    int attack = 0;
    int defence = 0;
    float crit = 0;
    float critDamage = 0;
    float fireRate = 0;  ///< Milliseconds between two attacks.
    float dodge = 0;
    int Hp = 0;
    float moveSpeed = 0;
    int trackingFactor = 0;   ///< The chance, in percent, that a bullet follows its target.
    bool aimingHero = false;  ///< A random volley's first point is the player's position.
    bool flyBack = false;
    bool ignoreBlock = false;
    int attackTimes = 0;  ///< Volleys in one attack.
    float damageAvoid = 0;
    bool pierce = false;
    int reflect = 0;   ///< Reflections off walls.
    int catapult = 0;  ///< Each point is two bounces from enemy to enemy.
    float bloodRecovery = 0;
    float bulletSpeed = 0;
    bool Invincible = false;
    bool canMove = true;
    bool canAttack = true;
    bool IgnoreTerrain = false;
    float hitBackDis = 0;
    int bulletLayer = -1;
    int delayAttack = 0;
    ListRef<int> bulletWaves = MakeList<int>();  ///< The keys of `bulletWaveDic`, in firing order.
    float colliderDamageReduce = 0;
    float ballisticDamageReduce = 0;
    float bloodRecoveryEnhance = 0;
    float machinegunUp = 0;
    float shotgunUp = 0;
    float emitterUp = 0;
    float sniperRifleUp = 0;
    float getGold = 0;
    float exUp = 0;
    float attackBossUp = 0;
    float attackMonsterUp = 0;
    float bossDamgeUp = 0;
    float monsterDamgeUp = 0;
    float addHurt = 0;
    float damgeUp = 0;
    bool deadlyHit = false;
    BulletWaves bulletWaveDic = MakeMap<int, Ref<BulletInfo>>();
};

}  // namespace DataStruct
