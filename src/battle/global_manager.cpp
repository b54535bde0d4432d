/*
 * Switches the whole battle between running, paused and ended. The flags live in the one
 * `GlobalManager` service, and the setters pass each change on to the behaviour trees, the clock,
 * the pools and the effects.
 */
#include "battle/global_manager.h"

#include "battle/battle_util.h"
#include "battle/hooks.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/stage/blood_manager.h"
#include "battle/stage/environment.h"
#include "engine/fracture/fracture_manager.h"
#include "engine/scene/clock.h"

void GlobalManager::SetPause(bool value) {
    // A repeated call changes nothing, so the trees and the time scale are touched only on a real
    // change.
    if (value == pause()) return;
    const BattleHooks& hooks = Service<BattleHooks>();
    hooks.runAllTrees(!value);
    if (value && hooks.hideView) hooks.hideView("FloatItemView");
    Time::SetScale(value ? 0 : 1);
    // Written last, so if a hook throws, the old value stands and the call can be made again.
    Service<GlobalManager>()._pause = value;
}

void GlobalManager::SetEnabledBT(bool value) {
    Service<GlobalManager>()._enabledBT = value;
    Service<BattleHooks>().runAllTrees(value);
}

void GlobalManager::SetInBattle(bool value) {
    GlobalManager& self = Service<GlobalManager>();
    self._inBattle = value;
    if (value) {
        ScriptPoolManager::SetActive(true);
        EnvirmentManager::SetActive(true);
        if (self.MeshBroken) FractureObject::SetActive(true);
        return;
    }
    // Lets a `ThisBattle` see the end even after a new battle has begun: taken at 2, it finds 3
    // and reports that it is over, although `inBattle` is true again.
    ++self.battlesEnded_;
    // Each step is taken even when one before it fails, so that nothing of the battle is left behind.
    Guarded([] { ScriptPoolManager::SetActive(false); });
    Guarded([] { EnvirmentManager::SetActive(false); });
    Guarded(BloodManager::Clear);
    Guarded([] {
        if (const Handle<FractureManager> fracture = FractureManager::instance()) fracture->DestroyFragments();
    });
}

void GlobalManager::BehaviorTreeClear() { Service<BattleHooks>().destroyTrees(); }

// Returns the count unchanged up to and including 1000, zero and negative numbers too, and throws
// from 1001.
int CheckedBurst(int count, std::string_view what) {
    constexpr int kMaxBurst = 1000;
    if (count > kMaxBurst) throw Error("{} {} at once are too many; the limit is {}", count, what, kMaxBurst);
    return count;
}
