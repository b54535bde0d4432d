/*
 * Connects a tree of tasks to the life of its component. Enabling a tree builds it if needed and
 * enlists it with a host component, whose frame callbacks then tick the tree and pass hooks to its
 * running tasks. Tasks may pause, stop or replace the tree from inside a hook, so state is set
 * before hooks are called and a local reference keeps the tree alive through them.
 */
#include "engine/behavior/behavior_tree.h"

#include "engine/scene/application.h"

template <class Hook>
void BehaviorTree::TellRunningTasks(Hook hook) {
    // The reference that Tree() returns lives until Tell is done, so a hook that replaces the tree
    // does not free the tasks being walked.
    if (isRunning()) Tree()->Tell(true, hook);
}

/// The component of the object "Behavior Manager".
class BehaviorHost final : public Component {
public:
    static void Enlist(BehaviorTree& tree) {
        struct Current {
            Handle<BehaviorHost> host;
        };
        Handle<BehaviorHost>& host = Service<Current>().host;
        if (!host || host->doomed()) host = SceneObject::New(std::string(BehaviorTree::kHostName))->Add<BehaviorHost>();
        // A tree that this host already lists keeps its entry, so stopping and starting it again
        // does not make it tick twice a frame.
        if (std::exchange(tree.host_, host) != host) host->trees_.emplace_back(&tree);
    }

private:
    template <class Call>
    void ForEachTree(Call call) {
        // A call may enlist more trees and so reallocate the list: hence an index, and a count
        // taken beforehand, which leaves new trees to the next pass. A tree that has since moved
        // to another host is skipped.
        for (size_t i = 0, count = trees_.size(); i < count; ++i) {
            BehaviorTree* tree = trees_[i].Get();
            if (tree && !tree->doomed() && tree->host_ == this) Guarded([&] { call(*tree); });
        }
    }

    void Update() override {
        // Entries are removed here, outside the walk, so that indices hold during it.
        std::erase_if(trees_, [](Handle<BehaviorTree> tree) { return !tree; });
        ForEachTree([](BehaviorTree& tree) { tree.Tick(); });
    }

    void FixedUpdate() override {
        ForEachTree([](BehaviorTree& tree) { tree.TellRunningTasks([](Task& task) { task.OnFixedUpdate(); }); });
    }

    void LateUpdate() override {
        ForEachTree([](BehaviorTree& tree) { tree.TellRunningTasks([](Task& task) { task.OnLateUpdate(); }); });
        // A second pass, so that every tree's late updates come before the first gizmo.
        ForEachTree([](BehaviorTree& tree) { tree.TellRunningTasks([](Task& task) { task.OnDrawGizmos(); }); });
    }

    void OnDestroy() override {
        ForEachTree([](BehaviorTree& tree) { tree.DisableBehavior(false); });
    }

    std::vector<Handle<BehaviorTree>> trees_;
};

void BehaviorTree::Describe(Description<BehaviorTree>& d) {
    d.Field("tree", &BehaviorTree::asset_)
        .Field("treeName", &BehaviorTree::treeName)
        .Field("group", &BehaviorTree::group)
        .Field("startWhenEnabled", &BehaviorTree::startWhenEnabled)
        .Field("pauseWhenDisabled", &BehaviorTree::pauseWhenDisabled)
        .Field("restartWhenComplete", &BehaviorTree::restartWhenComplete)
        .Field("logTaskChanges", &BehaviorTree::logTaskChanges)
        .Field("resetValuesOnRestart", &BehaviorTree::resetValuesOnRestart);
}

Ref<RunningTree> BehaviorTree::Tree() {
    if (!tree_) {
        if (!asset_) throw Error("\"{}\" has no behaviour tree", name());
        tree_ = asset_->Build();
        tree_->Attach(*this);
    }
    return tree_;
}

void BehaviorTree::SetExternalBehavior(Ref<TreeAsset> asset) {
    // Must come first: the old tasks end while `asset_` and `tree_` are still theirs.
    DisableBehavior(false);
    asset_ = std::move(asset);
    // `tree_` is already empty when the hooks run, so a hook that asks for the variables gets
    // those of the new asset.
    if (const Ref<RunningTree> old = std::exchange(tree_, nullptr))
        old->Tell(false, [](Task& task) { task.OnUnload(); });
    state_ = State::Stopped;
    if (isActiveAndEnabled()) OnEnable();
}

void BehaviorTree::OnEnable() {
    // A paused tree resumes even if it is not set to start by itself.
    if (startWhenEnabled || isPaused()) EnableBehavior();
}

void BehaviorTree::EnableBehavior() {
    if (!asset_ || isRunning() || doomed() || sceneObject()->isTemplate() || !App::IsPlaying()) return;
    const Ref<RunningTree> tree = Tree();
    // Set before any hook runs, so a hook that enables the tree again returns at once.
    const bool resuming = std::exchange(state_, State::Running) == State::Paused;
    status_ = TaskStatus::Running;
    tree->halted = false;
    BehaviorHost::Enlist(*this);
    if (resuming) {
        tree->Tell(false, [](Task& task) { task.OnPause(false); });
    } else {
        // Only wakes the tasks; the host's next tick enters the root.
        tree->Awake();
    }
}

void BehaviorTree::DisableBehavior(bool pause) {
    // A paused tree can still be stopped, but pausing it twice tells the tasks once.
    if (state_ == State::Stopped || (pause && isPaused())) return;
    const Ref<RunningTree> tree = tree_;
    state_ = pause ? State::Paused : State::Stopped;
    // Keeps a tick that is under way, perhaps the caller of this, from entering more tasks.
    tree->halted = true;
    if (pause) return tree->Tell(false, [](Task& task) { task.OnPause(true); });

    status_ = TaskStatus::Inactive;
    tree->Stop();
    tree->Tell(false, [](Task& task) { task.OnBehaviorComplete(); });
}

void BehaviorTree::Tick() {
    if (!isRunning()) return;
    const Ref<RunningTree> tree = tree_;
    tree->logTaskChanges = logTaskChanges;
    const TaskStatus status = tree->Tick();
    // Inactive means that the tree was stopped during the tick. If a task replaced the tree, this
    // status belongs to the old one and must not end the new one.
    if (status == TaskStatus::Running || status == TaskStatus::Inactive || tree != tree_) return;

    if (!restartWhenComplete) {
        DisableBehavior(false);
        // After DisableBehavior, which sets the status to Inactive.
        status_ = status;
        return;
    }
    if (resetValuesOnRestart) {
        // A new build supplies the starting values; the running tree keeps its tasks.
        const Ref<RunningTree> fresh = asset_->Build();
        for (const auto& [name, variable] : fresh->variables.entries()) tree->variables.Set(name, variable);
    }
    // The state stays Running, and the next tick enters the finished root again.
    tree->Tell(false, [](Task& task) { task.OnBehaviorRestart(); });
}

void BehaviorTree::Interrupt(const Task& task) {
    if (const Ref<RunningTree> tree = tree_) tree->Interrupt(task);
}

// Like the events below, this reaches no task while the tree is paused, although the tasks still
// count as running.
void BehaviorTree::OnCollisionEnter(const Collision& collision) {
    TellRunningTasks([&](Task& task) { task.OnCollisionEnter(collision); });
}

void BehaviorTree::OnCollisionExit(const Collision& collision) {
    TellRunningTasks([&](Task& task) { task.OnCollisionExit(collision); });
}

void BehaviorTree::OnTriggerEnter(Handle<Collider> other) {
    TellRunningTasks([&](Task& task) { task.OnTriggerEnter(other); });
}

void BehaviorTree::OnTriggerExit(Handle<Collider> other) {
    TellRunningTasks([&](Task& task) { task.OnTriggerExit(other); });
}

void BehaviorTree::OnControllerColliderHit(const Collision& hit) {
    TellRunningTasks([&](Task& task) { task.OnControllerColliderHit(hit); });
}

void RegisterBehaviorKinds() {
    RegisterKinds<BehaviorTree, TreeAsset, SharedBool, SharedInt, SharedFloat, SharedString, SharedVector2,
                  SharedVector3, SharedTransform, SharedObject, SharedSceneObject, SharedSceneObjectList>();
}
