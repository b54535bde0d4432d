#pragma once

#include <vector>

#include "engine/behavior/task.h"

class BTBaseComposite : public CompositeTask {};

/// Runs its children in order, until one ends with `kDecisive`.
template <TaskStatus kDecisive>
class OrderedComposite : public BTBaseComposite {
public:
    int CurrentChildIndex() override { return currentChildIndex; }
    bool CanExecute() override { return currentChildIndex < childCount() && executionStatus != kDecisive; }

    void OnChildExecuted(int, TaskStatus status) override {
        ++currentChildIndex;
        executionStatus = status;
    }

    void OnAbortToChild(int index) override {
        currentChildIndex = index;
        executionStatus = TaskStatus::Inactive;
    }

    void OnEnd() override { OnAbortToChild(0); }

private:
    int currentChildIndex = 0;
    TaskStatus executionStatus = TaskStatus::Inactive;
};

class BTSelector final : public OrderedComposite<TaskStatus::Success> {};
class BTSequence final : public OrderedComposite<TaskStatus::Failure> {};

/// Runs all its children at once. It fails as soon as one has, and succeeds when all have.
class BTParallel final : public BTBaseComposite {
public:
    void OnAwake() override { OnEnd(); }
    bool CanRunParallelChildren() const override { return true; }
    int CurrentChildIndex() override { return currentChildIndex; }
    bool CanExecute() override { return currentChildIndex < childCount(); }
    void OnChildStarted(int index) override;
    void OnChildExecuted(int index, TaskStatus status) override { executionStatus[index] = status; }
    TaskStatus OverrideStatus(TaskStatus) override;
    void OnAbortToChild(int) override { OnEnd(); }
    void OnEnd() override;

private:
    int currentChildIndex = 0;
    std::vector<TaskStatus> executionStatus;
};

/// A selector over its children in a random order, or over a random choice of them.
class BTRandomSelector final : public BTBaseComposite {
public:
    static void Describe(Description<BTRandomSelector>& d);

    void OnAwake() override;
    void OnStart() override;
    int CurrentChildIndex() override { return childrenExecutionOrder.back(); }
    bool CanExecute() override { return !childrenExecutionOrder.empty() && executionStatus != TaskStatus::Success; }
    void OnChildExecuted(int, TaskStatus status) override;
    void OnAbortToChild(int) override;
    void OnEnd() override;
    void OnReset() override;

    /// Seeds the generator of the whole game.
    int seed = 0;
    bool useSeed = false;
    /// With `useControlRate`, the likeliest child, in percent of the way from the first to the last.
    float rangeRate = 50;
    bool useControlRate = false;

private:
    void ShuffleChildren();
    void ChooseAroundCentre();

    std::vector<int> childIndexList;
    std::vector<int> childrenExecutionOrder;  ///< The last runs next.
    TaskStatus executionStatus = TaskStatus::Inactive;
};
