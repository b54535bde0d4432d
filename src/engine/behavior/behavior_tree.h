#pragma once

#include "engine/behavior/tree_asset.h"
#include "engine/physics/character_controller.h"

/// Runs a behaviour tree on its object. The trees that run are ticked once a frame, in the order in
/// which they were started, by the object "Behavior Manager"; destroying that stops them all.
class BehaviorTree final : public Component, public ControllerHitHandler {
public:
    static constexpr std::string_view kHostName = "Behavior Manager";

    static void Describe(Description<BehaviorTree>& d);

    const Ref<TreeAsset>& ExternalBehavior() const { return asset_; }
    /// Ends the running tasks. The new tree, even of the same asset, has new tasks and variables, and
    /// starts at once if enabling the component would start it.
    void SetExternalBehavior(Ref<TreeAsset> asset);

    /// Starts the tree or resumes it. Nothing happens without an asset.
    void EnableBehavior();
    /// Pauses the tree, or ends its running tasks.
    void DisableBehavior(bool pause);
    bool isRunning() const { return state_ == State::Running; }
    bool isPaused() const { return state_ == State::Paused; }
    /// Running while it runs or is paused; afterwards, how it ended.
    TaskStatus status() const { return status_; }

    /// Stops what runs below `task`, which finishes with its interrupted status.
    void Interrupt(const Task& task);
    /// Throws without an asset.
    Variables& variables() { return Tree()->variables; }

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
    void OnControllerColliderHit(const Collision& hit) override;

    std::string treeName;
    int group = 0;
    bool startWhenEnabled = true;
    bool pauseWhenDisabled = false;
    bool restartWhenComplete = false;
    bool logTaskChanges = false;
    bool resetValuesOnRestart = false;

private:
    friend class BehaviorHost;

    enum class State { Stopped, Running, Paused };

    void OnEnable() override;
    void OnDisable() override { DisableBehavior(pauseWhenDisabled); }
    void OnDestroy() override { DisableBehavior(false); }

    /// Built on first use. A hook may replace it, so callers keep the reference.
    Ref<RunningTree> Tree();
    void Tick();
    template <class Hook>
    void TellRunningTasks(Hook hook);

    Ref<TreeAsset> asset_;
    Ref<RunningTree> tree_;
    State state_ = State::Stopped;
    TaskStatus status_ = TaskStatus::Inactive;
    Handle<Component> host_;  ///< The host that lists it.
};

void RegisterBehaviorKinds();
