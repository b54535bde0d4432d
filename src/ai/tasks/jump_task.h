#pragma once

#include "ai/tasks/base_tasks.h"
#include "core/event_center.h"
#include "engine/tween/tween.h"

/// Gives the tween back. It now ends when `object` is switched off, also if its task or its tree has ended before.
Ref<Tween> EndWhenOff(Handle<SceneObject> object, Ref<Tween> tween);

/// A jump with effects, whose landing is raised as `EventCenter::jumpEnd`.
template <class Action>
class JumpTask : public WithEffects<Action> {
public:
    static void Describe(Description<JumpTask>& d) {
        d.template Base<WithEffects<Action>>()
            .Field("jumpEffect", &JumpTask::jumpEffect)
            .Field("fallEffect", &JumpTask::fallEffect);
    }

    EffectTemplates jumpEffect;
    EffectTemplates fallEffect;

protected:
    void TakeOff() {
        this->RoleSelf()->SetJump(true);
        this->Show(jumpEffect);
    }

    /// The end of a jump that was cut short.
    TaskStatus Land() {
        // Left set, it would end the next jump at its start.
        this->isFrozenedLock = false;
        this->initPosY();
        Service<EventCenter>().jumpEnd(this->RoleSelf());
        this->RoleSelf()->SetJump(false);
        return TaskStatus::Success;
    }

    TaskStatus LandOnTarget() {
        Land();
        this->Show(fallEffect);
        return TaskStatus::Success;
    }
};

/// A jump at the player that may fall short.
class LimitedJump : public JumpTask<BTBaseAction> {
public:
    static void Describe(Description<LimitedJump>& d) {
        d.Base<JumpTask>().Field("UpOrDownJumpDis", &LimitedJump::UpOrDownJumpDis);
    }

    /// The longest jump; 0 for no limit.
    float UpOrDownJumpDis = 0;

protected:
    /// The player's place, or as far toward it as the jump reaches.
    Vec3 ChooseLandingPoint();
    float LandingRadius() const { return isCanCatchTarget ? disRadius : 0.1f; }

private:
    bool isCanCatchTarget = false;
};
