/*
 * Holds the added trees and a queue of start requests, from which a timer takes one request per
 * tick. Starts and stops go through SetBtEnable: a start waits in the queue, while a stop acts at
 * once and cancels a waiting start. Instance sets the timer up again if DestoryBehaviorTree has
 * removed it.
 */
#include "ai/behavior_tree_manager.h"

#include "core/timers/timer_mgr.h"
#include "engine/base/log.h"
#include "resources/manager.h"

namespace {

void Configure(BehaviorTree& tree, const std::string& treeName, const std::string& assetName) {
    tree.treeName = treeName;
    tree.startWhenEnabled = tree.pauseWhenDisabled = true;
    tree.restartWhenComplete = tree.logTaskChanges = tree.resetValuesOnRestart = false;
    tree.SetExternalBehavior(Res::Manager::Load<TreeAsset>(assetName));
}

}  // namespace

BehaviorTreeManager& BehaviorTreeManager::Instance() {
    BehaviorTreeManager& self = Service<BehaviorTreeManager>();
    self.SetupUpdateTimer();
    return self;
}

void BehaviorTreeManager::SetupUpdateTimer() {
    // -1 means no timer, so the repeated calls from Instance add no second one.
    if (start_all_bt_Timer != -1) return;
    start_all_bt_Timer = TimerMgr<>::Inst().AddTimer([this] { OnUpdateTimer(); }, nullptr, 0.0001f, 0, false);
}

void BehaviorTreeManager::AddAIBehaviorTree(Handle<SceneObject> target, const std::string& aiName, bool isAddAndStart) {
    const Handle<BehaviorTree> tree = target->GetOrAdd<BehaviorTree>();
    // Also one that was there before, or a pause would pass over an enemy that outlived a clean stop.
    if (std::ranges::find(btList, tree) == btList.end()) btList.push_back(tree);
    // Off until its turn in the queue.
    tree->SetEnabled(false);
    Configure(*tree, aiName, "behavior/" + aiName);
    // False also takes back a start still waiting from before.
    SetBtEnable(tree, isAddAndStart);
}

void BehaviorTreeManager::ChangeAIBehaviorTree(Handle<SceneObject> obj, const std::string& aiName,
                                               const std::vector<int>& /*skillID*/) {
    if (const Handle<BehaviorTree> tree = obj->Get<BehaviorTree>()) Configure(*tree, aiName, aiName);
}

void BehaviorTreeManager::StartAIBehaviorTree(Handle<SceneObject> obj) {
    obj->ForEach<BehaviorTree>([&](BehaviorTree& tree) { SetBtEnable(&tree, true); });
}

void BehaviorTreeManager::StopAIBehaviorTree(Handle<SceneObject> obj) {
    obj->ForEach<BehaviorTree>([&](BehaviorTree& tree) { SetBtEnable(&tree, false); });
}

void BehaviorTreeManager::StartAllBehaviorTree() {
    for (const Handle<BehaviorTree> tree : btList) SetBtEnable(tree, true);
}

void BehaviorTreeManager::StopAllBehaviorTree(bool clean) {
    // Handles of destroyed trees go first, since the loop below dereferences what is left.
    std::erase_if(btList, [](Handle<BehaviorTree> tree) { return !tree; });
    // The loop walks a separate vector in both cases, so a change to btList while trees are
    // switched off does not disturb it.
    for (const Handle<BehaviorTree> tree : clean ? std::exchange(btList, {}) : btList) {
        SetBtEnable(tree, false);
        if (!clean) continue;
        if (!tree->ExternalBehavior())
            Log::Error("item name:{}item.ExternalBehavior  is null ,please check", tree->name());
        tree->SetExternalBehavior(nullptr);
    }
}

void BehaviorTreeManager::DestoryBehaviorTree() {
    StopAllBehaviorTree(true);
    // Requests may remain for trees outside btList, and stopped ones stay queued. The queue is
    // emptied first, so SetBtEnable finds no entry to update and just switches the tree off.
    for (const BTWrap& request : std::exchange(enabled_wrap_queue, {})) SetBtEnable(request.bt, false);
    if (const Handle<SceneObject> host = SceneObject::Find(BehaviorTree::kHostName)) host->Destroy();
    if (start_all_bt_Timer != -1) TimerMgr<>::Inst().RemoveTimerById(std::exchange(start_all_bt_Timer, -1));
}

void BehaviorTreeManager::SetBtEnable(Handle<BehaviorTree> bt, bool value) {
    if (!bt) return;
    const auto waiting = std::ranges::find(enabled_wrap_queue, bt, &BTWrap::bt);
    if (waiting != enabled_wrap_queue.end()) {
        // The request keeps its place: after start A, start B, stop A, start A, the queue is still
        // A, B.
        waiting->target_enable_value = value;
    } else if (value) {
        enabled_wrap_queue.push_back({bt});
    }
    if (!value) bt->SetEnabled(false);
}

void BehaviorTreeManager::OnUpdateTimer() {
    if (enabled_wrap_queue.empty()) return;
    // Copied and removed before the tree starts, so a request made during the start meets a queue
    // without this entry. A request that was taken back still uses up its tick.
    const BTWrap request = enabled_wrap_queue.front();
    enabled_wrap_queue.erase(enabled_wrap_queue.begin());
    if (request.bt && request.target_enable_value) request.bt->SetEnabled(true);
}
