/*
 * Moves what is in flight in a battle forward once a frame and returns pooled objects when they
 * are done. One routine steps `scriptList` and then the three holder queues; another takes old
 * shells out of `bulletShell` once a second. The static methods work on the one service instance,
 * so a script may add or drop entries while a step walks the same lists, and the loops allow for
 * that. `SetActive(true)` starts both routines, and `Clear` empties the lists but stops only the
 * first.
 */
#include "battle/projectiles/script_pool_manager.h"

#include "battle/global_manager.h"
#include "battle/projectiles/lightning.h"
#include "battle/projectiles/orbit_weapons.h"
#include "core/game_main.h"
#include "core/pools/object_pool_manager.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/scene/clock.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"

namespace {

void StepHolders(ScriptPoolManager::Holders queue) {
    bool someDestroyed = false;
    for (const Ref<SurroundParent>& holder : *queue) {
        // Holders of a dead owner are neither stepped nor a reason for the sweep below.
        if (holder && holder->owner && holder->owner->hasDead) continue;
        if (!holder || holder->IsDestroy()) {
            someDestroyed = true;
        } else {
            Guarded([&] { holder->Update(); });
        }
    }
    if (!someDestroyed) return;
    // `Destroy` runs first and the state is asked again after it, so a holder leaves the queue
    // only if it still counts as destroyed.
    std::erase_if(queue->items, [](const Ref<SurroundParent>& holder) {
        if (holder && holder->IsDestroy()) holder->Destroy();
        return !holder || holder->IsDestroy();
    });
}

// Both go on past one that fails to go, so that the others go all the same.
void DestroyHolders(const ScriptPoolManager::Holders& queue) {
    if (!queue) return;
    // The queue is emptied before the first `Destroy`, so a holder that reaches back into it
    // cannot disturb this loop.
    for (const Ref<SurroundParent>& holder : std::exchange(queue->items, {})) {
        if (holder) Guarded([&] { holder->Destroy(); });
    }
}

void CollectAll(ScriptPoolManager::Scripts scripts) {
    while (!scripts->Empty()) {
        // Taken off the list before it is touched, so the loop moves on even when collecting
        // fails, and scripts added by a `Clear` are collected too.
        const Ref<ScriptPoolBase> last = std::move(scripts->items.back());
        scripts->items.pop_back();
        if (!last) continue;
        Guarded([&] { last->CollectSceneObject(); });
        Guarded([&] { last->Clear(); });
    }
}

}  // namespace

void ScriptPoolBase::CollectSceneObject() {
    // The flag is set before the object goes back, so a second call does nothing until
    // `SetSceneObject` gives the script another object.
    if (!std::exchange(collected_, true)) ObjectPoolManager::CollectObject(sceneObject_);
}

ScriptPoolManager::ScriptPoolManager() {
    for (Holders* queue : {&surroundQueue, &surroundDefenseQueue, &surroundLightsaberQueue}) {
        *queue = MakeList<Ref<SurroundParent>>();
    }
}

// A holder and its weapons hold each other.
ScriptPoolManager::~ScriptPoolManager() {
    for (const Holders& queue : {surroundQueue, surroundDefenseQueue, surroundLightsaberQueue}) DestroyHolders(queue);
}

void ScriptPoolManager::SetActive(bool active) {
    ScriptPoolManager& self = Service<ScriptPoolManager>();
    if (!active) {
        self._CoSecUpdate.Stop();
        return Clear();
    }
    // The stepping routine also ends by itself with the battle, so it may need a new start; a
    // second one beside it would step everything twice a frame.
    if (!self._CoUpdate.IsRunning()) self._CoUpdate = GameMain::instance()->StartRoutine(self.StepEachFrame());
    if (!self._CoSecUpdate.IsRunning())
        self._CoSecUpdate = GameMain::instance()->StartRoutine(self.CollectShellsEachSecond());
}

void ScriptPoolManager::Clear() {
    ScriptPoolManager& self = Service<ScriptPoolManager>();
    for (const Holders& queue : {self.surroundQueue, self.surroundDefenseQueue, self.surroundLightsaberQueue}) {
        DestroyHolders(queue);
    }
    CollectAll(self.scriptList);
    CollectAll(self.watched_);
    // A shell ejected at this very moment has the age 0, which is more than -1, so it goes too.
    self.CollectShells(-1);
    self._CoUpdate.Stop();
    Res::Manager::FreeUnusedAssets();
}

void ScriptPoolManager::CollectScript(Ref<ScriptPoolBase> script) {
    ScriptPoolManager& self = Service<ScriptPoolManager>();
    script->CollectSceneObject();
    script->Clear();
    if (!self.watched_->Remove(script)) self.scriptList->Remove(script);
}

void ScriptPoolManager::Watch(Ref<ScriptPoolBase> script) {
    const Scripts& watched = Service<ScriptPoolManager>().watched_;
    // A watched script may return its object without `CollectScript`; unless such scripts were
    // weeded out here, the list would keep them until the next `Clear`.
    std::erase_if(watched->items, [](const Ref<ScriptPoolBase>& old) { return old->collected(); });
    watched->Add(std::move(script));
}

void ScriptPoolManager::CreateBulletShell(int count, Handle<SceneObject> shell, Vec3 pos, Vec3 forward) {
    for (int left = CheckedBurst(count, "shells"); left > 0 && App::IsPlaying(); --left) {
        const Handle<SceneObject> copy = ObjectPoolManager::GetObject(shell, true);
        copy->transform()->SetPosition(pos);
        copy->transform()->SetForward(forward);
        (*Service<ScriptPoolManager>().bulletShell)[copy] = Time::Now();
    }
}

Ref<ChainLightning> ScriptPoolManager::GenLightningScript() {
    const Handle<SceneObject> object = ObjectPoolManager::GetObject(ObjectResData::GetResByID("fx_Thunder"), true);
    if (!object) {
        Log::Warning("fx_Thunder不存在");
        return nullptr;
    }
    Ref<ChainLightning> bolt = GenScript<ChainLightning>();
    bolt->SetSceneObject(object);
    Service<ScriptPoolManager>().scriptList->Add(bolt);
    return bolt;
}

Routine ScriptPoolManager::StepEachFrame() {
    do {
        co_await NextFrame();
        // In a `do` loop `continue` goes on to the condition, so the routine ends with the battle
        // even during a pause.
        if (GlobalManager::pause()) continue;
        StepScripts();
        for (const Holders& queue : {surroundQueue, surroundDefenseQueue, surroundLightsaberQueue}) StepHolders(queue);
    } while (GlobalManager::inBattle());
}

void ScriptPoolManager::StepScripts() {
    // Many scripts outgrow the caches, so each step starts loading those that come a few steps later.
    constexpr int kAhead = 4;
    for (int i = scriptList->Count() - 1; i >= 0; --i) {
        // Going backwards lets a script drop itself without shifting those still to come. If an
        // `Update` drops many, as `Clear` does, the positions past the new end are skipped.
        if (i >= scriptList->Count()) continue;
        // At `i` = 20 this loads the record of script 8, while 12 gets `Prefetch(false)` and 16
        // `Prefetch(true)`. Script 8 thus passes through the three stages at 20, 16 and 12 before
        // its own step.
        if (i >= 3 * kAhead) Prefetch(scriptList->items[i - 3 * kAhead].Get());
        for (const bool near : {false, true}) {
            const int later = i - (near ? 1 : 2) * kAhead;
            if (const ScriptPoolBase* script = later >= 0 ? scriptList->items[later].Get() : nullptr)
                script->Prefetch(near);
        }
        const Ref<ScriptPoolBase> script = scriptList->items[i];
        // One whose object has been destroyed could only fail, frame after frame.
        Guarded([&] {
            if (script->sceneObject()) {
                script->Update();
            } else {
                CollectScript(script);
            }
        });
    }
}

Routine ScriptPoolManager::CollectShellsEachSecond() {
    while (true) {
        co_await GameDelay(1);
        // A shell ejected half a second before a pass is about 0.5, 1.5 and 2.5 s old at
        // successive passes, and goes at the third.
        CollectShells(2 + kTimeTolerance);
    }
}

void ScriptPoolManager::CollectShells(double olderThan) {
    const auto shells = bulletShell->entries();
    // The map is rebuilt from the copy with the young shells only, so one whose return fails is
    // not tried again.
    bulletShell->Clear();
    for (const auto& [shell, ejected] : shells) {
        if (Time::Now() - ejected > olderThan) {
            Guarded([&] { ObjectPoolManager::CollectObject(shell); });
        } else {
            (*bulletShell)[shell] = ejected;
        }
    }
}
