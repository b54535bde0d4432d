/*
 * Shows pooled copies of effect templates and keeps a burst of hits from stacking the same effect
 * on one spot. `PlantEffectInScene` remembers the latest placement of each template, and `Clear`
 * forgets them.
 */
#include "battle/projectiles/skill_effect_manager.h"

#include <unordered_map>

#include "core/pools/object_pool_manager.h"
#include "engine/scene/clock.h"

namespace {

struct strEffInfo {
    Vec3 pos;
    // Makes the first placement pass the time test, even close to the default position.
    double time = -kInfinity;
};

struct LastPlacements {
    std::unordered_map<Handle<SceneObject>, strEffInfo> effectDic;
};

}  // namespace

Handle<SceneObject> SkillEffectManager::PlantEffectInScene(Handle<SceneObject> eff, Vec3 pos) {
    if (!eff) return nullptr;
    strEffInfo& last = Service<LastPlacements>().effectDic[eff];
    if (Distance(last.pos, pos) < 0.8f && Time::Now() - last.time < 0.1 - kTimeTolerance) return nullptr;
    // Reached only when a copy is placed, so refused calls do not extend the wait: of hits on one
    // spot at 0, 0.06 and 0.12 s, the first and third show.
    last = {pos, Time::Now()};

    const Handle<SceneObject> copy = ObjectPoolManager::GetObject(eff, false);
    // Moved before it is switched on, so that it does not show where it was last used.
    copy->transform()->SetPosition(pos);
    copy->SetActive(true);
    return copy;
}

void SkillEffectManager::CollectObject(Handle<SceneObject> eff) { ObjectPoolManager::CollectObject(eff); }

Routine SkillEffectManager::DelayCollectObject(Handle<SceneObject> obj, Seconds time) {
    co_await GameDelay(time);
    CollectObject(obj);
}

void SkillEffectManager::Clear() { Service<LastPlacements>().effectDic.clear(); }
