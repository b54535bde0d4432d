#pragma once

#include "ai/tasks/base_tasks.h"

/// Runs its child once, unless another task cuts it off.
class BTInterrupt final : public BTBaseDecorator {
public:
    /// The task ends with `status`.
    void DoInterrupt(TaskStatus status) {
        interruptStatus = status;
        owner->Interrupt(*this);
    }

    bool CanExecute() override { return interruptStatus == Success && executionStatus == Inactive; }
    void OnChildExecuted(int, TaskStatus status) override { executionStatus = status; }
    TaskStatus InterruptedStatus() override { return interruptStatus; }

    void OnEnd() override {
        interruptStatus = Success;
        executionStatus = Inactive;
    }

private:
    TaskStatus interruptStatus = Success;
    TaskStatus executionStatus = Inactive;
};
