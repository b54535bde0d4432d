#pragma once

#include <vector>

#include "ai/bt_const.h"
#include "ai/tasks/behavior_tree_helper.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/scene/clock.h"

class PlayerControl;

/// Both throw while there is no player.
PlayerControl& ThePlayer();
Vec3 PlayerGroundPos();

/// What every task of an enemy has: its role.
template <class TaskKind>
class RoleTask : public TaskKind {
public:
    static void Describe(Description<RoleTask>& d) {
        d.template Base<Task>().Field("showGizmos", &RoleTask::showGizmos).Field("controller", &RoleTask::controller);
    }

    void OnAwake() override {
        if (!*controller) *controller = this->sceneObject->template Get<RoleControlBase>();
        roleSelf = (*controller).template As<RoleControlBase>();
    }

    /// Throws for an object that has none.
    Role RoleSelf() const {
        if (!roleSelf) throw Error("the object has no role");
        return roleSelf;
    }
    bool CheckSelfDie() const { return RoleSelf()->hasDead; }
    /// The task is to draw what it is about.
    bool ShowsGizmos() const { return showGizmos && Service<BTConst>().isShowGizmos; }

    bool showGizmos = true;
    /// The role; the object's own when it is empty.
    Shared<SharedObject> controller;

protected:
    using enum TaskStatus;

    Role roleSelf;
};

class BTBaseDecorator : public RoleTask<DecoratorTask> {
public:
    static void Describe(Description<BTBaseDecorator>& d) { d.Base<RoleTask>(); }
};

class BTBaseConditional : public RoleTask<ConditionalTask> {
public:
    static void Describe(Description<BTBaseConditional>& d) { d.Base<RoleTask>(); }

    /// A condition ends in the tick that tests it; so it draws what it tested right then.
    TaskStatus OnUpdate() final {
        const bool passes = Passes();
        if (Service<BTConst>().isShowGizmos) OnDrawGizmos();
        return passes ? Success : Failure;
    }

private:
    virtual bool Passes() = 0;
};

/// Templates; an empty slot is skipped.
using EffectTemplates = std::vector<Handle<Transform>>;
using EffectList = std::vector<Handle<SceneObject>>;

/// What the two bases of the actions have in common.
class RoleAction : public RoleTask<ActionTask> {
public:
    static void Describe(Description<RoleAction>& d);

    TaskStatus OnUpdate() override = 0;
    /// Leaves the role standing.
    void OnEnd() override;
    /// Switches the own tree's component off, which pauses the tree.
    virtual void StopBehaviorTree() { owner->SetEnabled(false); }

    /// Lowers a role that may not move toward the ground, and sets `isFrozenedLock`. True while it does.
    bool CheckFrozenToDown();
    /// Puts the object on the ground.
    void initPosY();

    /// Destroys the effects and empties the list, unless there is only one.
    static void CleanEffect(EffectList& list);
    static void DestroyEffects(EffectList& list);
    static Handle<Transform> FindPointInSelf(std::string_view bodyPointName, Handle<Transform> trans,
                                             Handle<Transform> preTrans) {
        return BehaviorTreeHelper::FindPointInSelf(bodyPointName, trans, preTrans);
    }

    Shared<SharedTransform> playertarget;
    Shared<SharedTransform> lockTarget;
    /// The distance at which the role touches the player.
    float disRadius = 0;
    /// A freeze has brought the role down; the task that it concerns clears this.
    bool isFrozenedLock = false;

protected:
    /// Throws for an object that has none.
    Handle<CapsuleCollider> OwnCapsule() const;
    void MeasureContactDistance();
    /// Pooled copies at the object's place, appended to `efflist`. Nothing while the role may not move.
    void SpawnEffects(const EffectTemplates& effectArr, EffectList& efflist, Handle<Transform> parent, bool turned);

    Vec3 position() const { return transform->position(); }
    float DistanceTo(Vec3 point) const { return Distance(position(), point); }
    /// The short way round, in whole degrees of yaw.
    int HeadingDifference(Quat goal) const;
    /// Throws for a place that is not finite.
    void PlaceAt(Vec3 place);

    // The operations of `BehaviorTreeHelper`, applied to the own object.
    void MoveToward(Vec3 target, float speed);
    void MoveLerp(Vec3 target, float speed);
    void MoveBy(Vec3 offset);
    void RotateToward(Quat goal, float speed);
    void RotateLerp(Quat goal, float speed);
    void LookAt(Vec3 target) { BehaviorTreeHelper::LookAt(RoleSelf(), transform, target); }

    /// Counts this frame into `time`. Once that exceeds `limit`, it starts again at 0 and the answer is true.
    static bool TimeIsUp(Seconds& time, Seconds limit);

    /// The height that `initPosY` took away.
    Vec3 initVect;

private:
    bool isFrozeoned = false;
};

/// An action that has no use for a character controller. It needs the player and a capsule collider.
class BTBaseAction : public RoleAction {
public:
    static void Describe(Description<BTBaseAction>& d) { d.Base<RoleAction>(); }

    void OnAwake() override;
    void OnEnd() override;

    Vec3 GetXZPos() const { return OnGround(position()); }
    void ShowEffect(const EffectTemplates& effectArr, EffectList& efflist, Handle<Transform> parent,
                    float /*rotationAngle*/ = 0) {
        SpawnEffects(effectArr, efflist, parent, false);
    }

protected:
    bool isInAir = false;
};

/// A move of a role that may carry a character controller.
class BTBaseDisplacement : public RoleAction {
public:
    static void Describe(Description<BTBaseDisplacement>& d);

    void OnAwake() override;

    /// None when the object has none.
    Handle<CharacterController> CharacterCol() const { return characterCol; }
    /// The effects face as the object does.
    void ShowEffect(const EffectTemplates& effectArr, EffectList& efflist, Handle<Transform> parent) {
        SpawnEffects(effectArr, efflist, parent, true);
    }
    static void HideEffect(const EffectList& list);

    /// Off, `disRadius` stays as the tree gives it.
    bool isUseColliderRadiusDis = true;

private:
    Handle<CharacterController> characterCol;
};

/// An action that shows effects at a point of the role's body.
template <class Action>
class WithEffects : public Action {
public:
    static void Describe(Description<WithEffects>& d) {
        d.template Base<Action>().Field("effectPointName", &WithEffects::effectPointName);
    }

    void OnAwake() override {
        Action::OnAwake();
        effectTra = this->FindPointInSelf(effectPointName, this->transform, nullptr);
        if (!effectTra) effectTra = this->RoleSelf()->ChestRoot();
    }
    /// Or they would pile up on an enemy that is used again and again.
    void OnUnload() override { this->DestroyEffects(effectList); }

    /// A descendant of the role; its chest when there is none of that name.
    std::string effectPointName;

protected:
    void Show(const EffectTemplates& effects) { this->ShowEffect(effects, effectList, effectTra); }

    EffectList effectList;

private:
    Handle<Transform> effectTra;
};
