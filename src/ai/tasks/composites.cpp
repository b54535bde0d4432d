/*
 * Keeps the books for running children side by side and for running them in a random order. The
 * parallel task holds one status per child, written when the child starts and when it ends, and
 * boils them down to a single result. The random selector draws its order on start into a list
 * that is used up from the back. `OnAwake` has to come first in both, since it sizes the lists
 * that the later calls index.
 */
#include "ai/tasks/composites.h"

#include <numeric>

#include "engine/base/random.h"

void BTParallel::OnChildStarted(int index) {
    // Counted at the start of a child, not at its end, so that the next one can start while this
    // one is still running.
    ++currentChildIndex;
    executionStatus[index] = TaskStatus::Running;
}

TaskStatus BTParallel::OverrideStatus(TaskStatus) {
    // Failure is looked for before Running, so Success, Running, Failure gives Failure although
    // one child is still busy.
    for (const TaskStatus status : {TaskStatus::Failure, TaskStatus::Running}) {
        if (std::ranges::find(executionStatus, status) != executionStatus.end()) return status;
    }
    return TaskStatus::Success;
}

void BTParallel::OnEnd() {
    executionStatus.assign(childCount(), TaskStatus::Inactive);
    currentChildIndex = 0;
}

void BTRandomSelector::Describe(Description<BTRandomSelector>& d) {
    d.Base<CompositeTask>()
        .Field("seed", &BTRandomSelector::seed)
        .Field("useSeed", &BTRandomSelector::useSeed)
        .Field("rangeRate", &BTRandomSelector::rangeRate)
        .Field("useControlRate", &BTRandomSelector::useControlRate);
}

void BTRandomSelector::OnAwake() {
    if (useSeed) Random::Seed(seed);
    childIndexList.resize(childCount());
    std::iota(childIndexList.begin(), childIndexList.end(), 0);
    childrenExecutionOrder.reserve(childCount());
}

void BTRandomSelector::OnStart() {
    // Keeps the centre computed from it within the child indexes.
    rangeRate = Clamp(rangeRate, 0.0f, 100.0f);
    if (useControlRate) {
        ChooseAroundCentre();
    } else {
        ShuffleChildren();
    }
}

// A shuffle from the end: each round draws from the first k entries and moves the pick out of
// their reach, so no child comes twice. The list may start in the order the last run left, as it
// still holds every index once.
void BTRandomSelector::ShuffleChildren() {
    for (int k = childCount(); k >= 1; --k) {
        std::swap(childIndexList[Random::Range(0, k)], childIndexList[k - 1]);
        childrenExecutionOrder.push_back(childIndexList[k - 1]);
    }
}

// Each child is drawn on its own, so several may be chosen, or fewer than all. With 5 children and
// `rangeRate` 50 the centre is 2; child 2 has a chance of 5/5, children 1 and 3 have 4/5, and 0
// and 4 have 3/5.
void BTRandomSelector::ChooseAroundCentre() {
    const int n = childCount();
    const int centre = ToInt(rangeRate / 100 * static_cast<float>(n - 1));
    // Counts down because the back of the list runs first; the chosen children thus run in their
    // usual order.
    for (int i = n - 1; i >= 0; --i) {
        const float chance = static_cast<float>(n - std::abs(i - centre)) / static_cast<float>(n);
        if (Random::Value() < chance) childrenExecutionOrder.push_back(i);
    }
}

void BTRandomSelector::OnChildExecuted(int, TaskStatus status) {
    if (!childrenExecutionOrder.empty()) childrenExecutionOrder.pop_back();
    executionStatus = status;
}

void BTRandomSelector::OnAbortToChild(int) {
    // Clears before drawing again, since `OnStart` appends to the list. The child asked for is not
    // kept; a whole new order is drawn.
    OnEnd();
    OnStart();
}

void BTRandomSelector::OnEnd() {
    executionStatus = TaskStatus::Inactive;
    childrenExecutionOrder.clear();
}

void BTRandomSelector::OnReset() {
    seed = 0;
    useSeed = false;
}
