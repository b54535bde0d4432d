/*
 * Tree actions that wait, write shared values, attack, or act on other tasks and trees. `OnStart`
 * prepares a run, and `OnUpdate` then answers `Running` until the action is done; the waiting ones
 * carry their time from tick to tick. Several look for the role's death first and fail, so that
 * the tree learns of it instead of carrying on with a dead role. Results meant for other tasks go
 * out through shared variables such as `lockTarget`. The classes are local to this code and are
 * made known by `RegisterActions`.
 */
#include "ai/tasks/interrupt.h"
#include "ai/tasks/task_kinds.h"
#include "battle/roles/enemy_control.h"
#include "battle/roles/player_control.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

// The actions that do not move the role.

namespace {

/// The time for which its tree is paused does not count.
class BTWait final : public BTBaseAction {
public:
    static void Describe(Description<BTWait>& d) {
        d.Base<BTBaseAction>()
            .Field("waitTime", &BTWait::waitTime)
            .Field("randomWait", &BTWait::randomWait)
            .Field("randomWaitMin", &BTWait::randomWaitMin)
            .Field("randomWaitMax", &BTWait::randomWaitMax);
    }

    Shared<SharedFloat> waitTime = 1;
    Shared<SharedBool> randomWait;
    Shared<SharedFloat> randomWaitMin = 1;
    Shared<SharedFloat> randomWaitMax = 1;

private:
    void OnStart() override {
        startTime = Time::Now();
        // Drawn once for each run, so that a random wait keeps its length while it is being waited
        // out.
        waitDuration = *randomWait ? Random::Range(*randomWaitMin, *randomWaitMax) : *waitTime;
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        return startTime + waitDuration + kTimeTolerance < Time::Now() ? Success : Running;
    }

    void OnPause(bool paused) override {
        if (paused) {
            pauseTime = Time::Now();
        } else {
            // Moves the start by the length of the pause. Started at 10, paused at 12 and resumed
            // at 15, it counts from 13, so the 2 seconds already waited still count.
            startTime += Time::Now() - pauseTime;
        }
    }

    void OnReset() override {
        waitTime = 1;
        randomWait = false;
        randomWaitMin = 1;
        randomWaitMax = 1;
    }

    Seconds waitDuration = 0;
    double startTime = 0;
    double pauseTime = 0;
};

// Writes a fixed bool into a shared variable, where other tasks bound to the same variable can
// read it.
class BTSetValue final : public BTBaseAction {
public:
    static void Describe(Description<BTSetValue>& d) {
        d.Base<BTBaseAction>()
            .Field("SetValue", &BTSetValue::SetValue)
            .Field("reSetSharedBoolValue", &BTSetValue::reSetSharedBoolValue);
    }

    Shared<SharedBool> SetValue;
    bool reSetSharedBoolValue = false;

private:
    TaskStatus OnUpdate() override {
        *SetValue = reSetSharedBoolValue;
        return Success;
    }
};

class BTReSetData final : public BTBaseAction {
public:
    static void Describe(Description<BTReSetData>& d) {
        d.Base<BTBaseAction>()
            .Field("ResSetFloatData", &BTReSetData::ResSetFloatData)
            .Field("SetFloatData", &BTReSetData::SetFloatData);
    }

    // Paired by index with `SetFloatData`: with two variables and the values 0, 5 and 9, they
    // become 0 and 5, and the 9 goes unused.
    std::vector<Shared<SharedFloat>> ResSetFloatData;
    std::vector<float> SetFloatData;

private:
    TaskStatus OnUpdate() override {
        // Checked before the loop, so that a list that is too short changes none of the variables.
        if (SetFloatData.size() < ResSetFloatData.size()) throw Error("SetFloatData is shorter than ResSetFloatData");
        for (size_t i = 0; i < ResSetFloatData.size(); ++i) *ResSetFloatData[i] = SetFloatData[i];
        return Success;
    }
};

// Makes the player the shared lock target. The target is written on start, before the death check,
// so a dead role sets it too and then fails. Throws while there is no player.
class BTLockTarget final : public BTBaseAction {
    void OnStart() override { *lockTarget = ThePlayer().transform(); }
    TaskStatus OnUpdate() override { return CheckSelfDie() ? Failure : Success; }
};

/// Attacks after the whole seconds of the current skill's warning time.
class BTSkillTrigger final : public BTBaseAction {
    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        const Enemy enemy = roleSelf.As<EnemyControl>();
        if (!enemy) throw Error("only an enemy can be told to attack");
        // Cut to whole seconds: 1900 gives 1. It is read again each tick, so a change of skill
        // during the wait changes the limit; with no current skill the last value stays.
        if (const SkillRef& skill = enemy->battleData->curSkill) waitSecond = skill->showLineTime / 1000;
        if (!TimeIsUp(time, static_cast<Seconds>(waitSecond))) return Running;
        enemy->Attack(nullptr);
        return Success;
    }

    Seconds time = 0;
    int waitSecond = 0;
};

class BTStopAttack final : public BTBaseAction {
public:
    static void Describe(Description<BTStopAttack>& d) {
        d.Base<BTBaseAction>()
            .Field("openWait", &BTStopAttack::openWait)
            .Field("waitSeconds", &BTStopAttack::waitSeconds);
    }

    bool openWait = false;
    Seconds waitSeconds = 1;

private:
    TaskStatus OnUpdate() override {
        // Without `openWait` the time is not counted at all, and the attack stops in the first
        // tick.
        if (openWait && !TimeIsUp(time, waitSeconds)) return Running;
        RoleSelf()->StopAttack();
        return Success;
    }

    Seconds time = 0;
};

// Ends other branches of the tree: each linked interrupt task is given the same result, chosen by
// `interruptSuccess`. This action itself succeeds whichever result it hands out.
class BTPerformInterruption final : public BTBaseAction {
public:
    static void Describe(Description<BTPerformInterruption>& d) {
        d.Base<BTBaseAction>()
            .Field("interruptTasks", &BTPerformInterruption::interruptTasks)
            .Field("interruptSuccess", &BTPerformInterruption::interruptSuccess);
    }

    std::vector<TaskLink<BTInterrupt>> interruptTasks;
    Shared<SharedBool> interruptSuccess;

private:
    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        for (const auto& link : interruptTasks) link.task->DoInterrupt(*interruptSuccess ? Success : Failure);
        return Success;
    }

    void OnReset() override {
        interruptTasks.clear();
        interruptSuccess = false;
    }
};

class BTStopBehavior final : public BTBaseAction {
public:
    static void Describe(Description<BTStopBehavior>& d) {
        d.Base<BTBaseAction>()
            .Field("behaviorObject", &BTStopBehavior::behaviorObject)
            .Field("group", &BTStopBehavior::group)
            .Field("pauseBehavior", &BTStopBehavior::pauseBehavior);
    }

    /// None means the own object.
    Shared<SharedSceneObject> behaviorObject;
    /// The object's first tree of this group is meant, or else its first.
    Shared<SharedInt> group;
    // Handed to `DisableBehavior`, to choose between pausing the tree and stopping it.
    Shared<SharedBool> pauseBehavior;

private:
    void OnStart() override {
        Handle<BehaviorTree> picked;
        (*behaviorObject ? *behaviorObject : sceneObject)->ForEach<BehaviorTree>([&](BehaviorTree& tree) {
            // The first tree is taken provisionally and gives way only to one of the right group.
            // For group 1 among trees of groups 2, 1 and 1, the second is picked, and the third no
            // longer replaces it.
            if (!picked || (picked->group != *group && tree.group == *group)) picked = &tree;
        });
        // When the object has no tree, an earlier pick is kept; with none at all, `OnUpdate`
        // fails.
        if (picked) behavior = picked;
    }

    TaskStatus OnUpdate() override {
        if (!behavior) return Failure;
        behavior->DisableBehavior(*pauseBehavior);
        return Success;
    }

    void OnReset() override {
        behaviorObject = {};
        group = 0;
        pauseBehavior = false;
    }

    Handle<BehaviorTree> behavior;
};

/// For trying out a tree: it says that it ran.
class LoudAction : public BTBaseAction {
protected:
    // Hands the status back unchanged, so that a subclass can log and answer in one expression.
    static TaskStatus Say(std::string_view text, TaskStatus status) {
        Log::Error(text);
        return status;
    }
};

class BTSuccesTest final : public LoudAction {
    TaskStatus OnUpdate() override { return Say("成功", Success); }
};

class BTFailTest final : public LoudAction {
    TaskStatus OnUpdate() override { return Say("失败", Failure); }
};

// Never finishes by itself, so it logs again on every tick in which it is updated.
class BTRunningTest final : public LoudAction {
    TaskStatus OnUpdate() override { return Say("运行中", Running); }
};

}  // namespace

// A new action has to be added to this list, as nothing outside can name the classes above.
void RegisterActions() {
    RegisterKinds<BTWait, BTSetValue, BTReSetData, BTLockTarget, BTSkillTrigger, BTStopAttack, BTPerformInterruption,
                  BTStopBehavior, BTSuccesTest, BTFailTest, BTRunningTest>();
}
