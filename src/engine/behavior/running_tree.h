#pragma once

#include <vector>

#include "engine/behavior/task.h"

/// One object's own tasks and variables, and where it stands in them. `BehaviorTree` drives it.
///
/// A tick runs from the root down to the running leaves. When a task finishes, the next begins in the
/// same tick; but no task runs twice in one, so a parent that repeats its child answers Running.
class RunningTree final : public Counted {
public:
    void Attach(BehaviorTree& owner);
    void Awake();
    /// The root's status. Inactive when the tree was stopped during the tick.
    TaskStatus Tick();
    /// Ends every running task, the deepest first.
    void Stop();
    /// Stops what runs below `task`, which finishes with its interrupted status. Nothing if it is not running.
    void Interrupt(const Task& task);

    /// Calls `hook(task)` for each task, or for each that is running.
    template <class Hook>
    void Tell(bool onlyRunning, Hook hook) {
        for (size_t i = 0; i < nodes_.size(); i = onlyRunning && !nodes_[i].running ? nodes_[i].end : i + 1) {
            if (nodes_[i].running || !onlyRunning) Try(nodes_[i], [&] { hook(*nodes_[i].task); });
        }
    }

    Variables variables;
    /// While set, a tick that is under way enters no further task.
    bool halted = false;
    bool logTaskChanges = false;

private:
    friend class TreeBuilder;

    /// In depth-first order, so a subtree is a range.
    struct Node {
        Ref<Task> task;
        ParentTask* steering = nullptr;  ///< The same task, if it is a parent.
        int parent = -1;
        int indexInParent = 0;
        int end = 0;
        std::vector<int> children;

        bool awake = false;
        bool running = false;
        /// Its parent has started it and has not yet heard its status.
        bool awaited = false;
        uint32_t lastTick = 0;
        int currentChild = -1;
        TaskStatus childStatus = TaskStatus::Inactive;
        /// How it last finished; Inactive if it has not since its parent was entered.
        TaskStatus result = TaskStatus::Inactive;
        std::string lastError;
    };

    /// A condition that is tested again, and the nearest composite above it.
    struct Watch {
        int condition;
        int composite;
    };

    TaskStatus Run(Node& node);
    void Enter(Node& node);
    TaskStatus Steer(Node& node);
    TaskStatus SteerInParallel(Node& node);
    /// The child that the parent wants next, started; null when it must wait for the next tick.
    Node* StartChild(Node& node);
    /// True once the child has finished and the parent has been told.
    bool RunChild(Node& node, Node& child);
    void Finish(Node& node, TaskStatus status);
    void StopChildren(Node& node);
    void InterruptNode(Node& node);

    void WatchIfAborting(int condition);
    void TestWatches();
    /// The branch to go back to if the condition has changed; null while the watch does not apply.
    Node* AbortTarget(Watch watch);
    AbortType AbortTypeOf(int node) const;

    template <class Work>
    bool Try(Node& node, Work work) {
        try {
            work();
            return true;
        } catch (const std::exception& error) {
            Report(node, error);
            return false;
        }
    }
    void Report(Node& node, const std::exception& error) const;
    std::string Label(const Node& node) const;

    std::vector<Node> nodes_;
    std::vector<Watch> watches_;
    Handle<Component> owner_;
    uint32_t tick_ = 0;
};
