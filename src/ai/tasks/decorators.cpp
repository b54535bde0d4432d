#include "ai/tasks/checks.h"
#include "ai/tasks/interrupt.h"
#include "ai/tasks/task_kinds.h"
#include "engine/base/log.h"

// A decorator is asked again after each run of its child, so it repeats the child for as long as its test holds.

namespace {

/// Holds once the player has really died.
class BTCheckPlayerAlive final : public BTBaseDecorator {
    bool CanExecute() override { return ThePlayer().playerRealDie; }
};

/// Holds once the own role is dead.
class BTCheckSelfAlive final : public BTBaseDecorator {
    bool CanExecute() override { return CheckSelfDie(); }
};

class BTCheckSelfBattleData final : public BattleDataCheck<BTBaseDecorator> {
    bool CanExecute() override { return DataPasses(); }
};

class BTCheckTargetDis final : public DistanceCheck<BTBaseDecorator> {
    bool CanExecute() override {
        if (!IsNear(*targetPos)) return false;
        Log::Info("看到！！！");
        return true;
    }
};

// Both always hold.
class BTInit final : public BTBaseDecorator {};
class BTRegisterSkill final : public BTBaseDecorator {};

/// Runs its child once, if a condition of its own passes.
class BTConditionalEvaluator final : public BTBaseDecorator {
public:
    static void Describe(Description<BTConditionalEvaluator>& d) {
        d.Base<BTBaseDecorator>()
            .Field("reevaluate", &BTConditionalEvaluator::reevaluate)
            .Field("conditionalTask", &BTConditionalEvaluator::conditionalTask)
            .Check([](BTConditionalEvaluator& self) {
                if (!self.conditionalTask) throw Error("a BTConditionalEvaluator needs its conditionalTask");
            });
    }

    /// The condition is tested in every tick, and stops the child when it fails.
    Shared<SharedBool> reevaluate;
    Ref<BTBaseConditional> conditionalTask;

private:
    void OnAwake() override {
        BTBaseDecorator::OnAwake();
        conditionalTask->owner = owner;
        conditionalTask->sceneObject = sceneObject;
        conditionalTask->transform = transform;
        conditionalTask->OnAwake();
    }

    void OnStart() override { conditionalTask->OnStart(); }

    TaskStatus OnUpdate() override {
        const TaskStatus status = conditionalTask->OnUpdate();
        conditionalTaskFailed = status == Failure;
        return status;
    }

    bool CanExecute() override {
        if (std::exchange(checkConditionalTask, false)) OnUpdate();
        return !conditionalTaskFailed && executionStatus == Inactive;
    }

    bool CanReevaluate() override { return *reevaluate; }
    void OnChildExecuted(int, TaskStatus status) override { executionStatus = status; }
    TaskStatus OverrideStatus(TaskStatus status) override { return conditionalTaskFailed ? Failure : status; }

    void OnEnd() override {
        executionStatus = Inactive;
        checkConditionalTask = true;
        conditionalTaskFailed = false;
        conditionalTask->OnEnd();
    }

    void OnReset() override { conditionalTask = nullptr; }

    TaskStatus executionStatus = Inactive;
    bool checkConditionalTask = true;
    bool conditionalTaskFailed = false;
};

}  // namespace

void RegisterDecorators() {
    RegisterKinds<BTCheckPlayerAlive, BTCheckSelfAlive, BTCheckSelfBattleData, BTCheckTargetDis, BTInit,
                  BTRegisterSkill, BTConditionalEvaluator, BTInterrupt>();
}
