#pragma once

#include <vector>

#include "engine/behavior/behavior_tree.h"

/// Gives the enemies their trees and switches them. Trees are started one a frame, in the order of the
/// requests and also during a pause; they are stopped at once.
class BehaviorTreeManager {
public:
    static BehaviorTreeManager& Instance();

    /// The asset is "behavior/" and `aiName`. On an object that has had a tree, it starts afresh.
    void AddAIBehaviorTree(Handle<SceneObject> target, const std::string& aiName, bool isAddAndStart);
    /// For an object that has a tree; here `aiName` is the whole name of the asset.
    void ChangeAIBehaviorTree(Handle<SceneObject> obj, const std::string& aiName, const std::vector<int>& skillID);

    // For every tree of the object.
    void StartAIBehaviorTree(Handle<SceneObject> obj);
    void StopAIBehaviorTree(Handle<SceneObject> obj);

    // For the trees that this manager has added.
    void StartAllBehaviorTree();
    /// With `clean` it also takes their assets away and forgets them.
    void StopAllBehaviorTree(bool clean);
    /// Afterwards `Instance` is as new.
    void DestoryBehaviorTree();

    void SetBtEnable(Handle<BehaviorTree> bt, bool value);

private:
    /// A request to start a tree, which a later request may have taken back.
    struct BTWrap {
        Handle<BehaviorTree> bt;
        bool target_enable_value = true;
    };

    void SetupUpdateTimer();
    void OnUpdateTimer();

    std::vector<Handle<BehaviorTree>> btList;
    /// Each tree at most once. It keeps its memory, so steady play allocates nothing.
    std::vector<BTWrap> enabled_wrap_queue;
    int start_all_bt_Timer = -1;
};
