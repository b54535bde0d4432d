/*
 * Turns a role a little in each tick, toward a place, to an angle or to look at the player. An
 * update first fails if the role has died; the two rotations then test whether they are done
 * before they turn any further, so a role that faces the right way already succeeds without
 * moving. The kinds are local to this file, and trees get them through the registration at its
 * end.
 */
#include "ai/tasks/base_tasks.h"
#include "ai/tasks/task_kinds.h"
#include "battle/stage/map_manager.h"

namespace {

/// Below this many degrees a turn is done.
constexpr int kFacing = 2;

class BTRotate final : public BTBaseAction {
public:
    static void Describe(Description<BTRotate>& d) {
        d.Base<BTBaseAction>()
            .Field("rotateSpeed", &BTRotate::rotateSpeed)
            .Field("alwaysAim", &BTRotate::alwaysAim)
            .Field("aimPos", &BTRotate::aimPos);
    }

    float rotateSpeed = 1;
    bool alwaysAim = false;
    /// Without `alwaysAim`, it is given the player's place at each entry.
    Shared<SharedVector3> aimPos;

private:
    // The player's place is written through the shared variable, so whatever the tree put there is
    // replaced, and the turn keeps to that place even if the player walks on.
    void OnStart() override {
        if (!alwaysAim) *aimPos = PlayerGroundPos();
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        const Quat lookTargetQuatern = LookRotation((alwaysAim ? PlayerGroundPos() : *aimPos) - position());
        if (HeadingDifference(lookTargetQuatern) < kFacing) return Success;
        RotateLerp(lookTargetQuatern, rotateSpeed);
        return Running;
    }
};

class BTRotateAngle final : public BTBaseAction {
public:
    static void Describe(Description<BTRotateAngle>& d) {
        d.Base<BTBaseAction>()
            .Field("angle", &BTRotateAngle::angle)
            .Field("rotateSpeed", &BTRotateAngle::rotateSpeed)
            .Field("isOnBasisRota", &BTRotateAngle::isOnBasisRota)
            .Field("sharedRotateAngle", &BTRotateAngle::sharedRotateAngle);
    }

    float angle = 90;
    float rotateSpeed = 10;
    /// Turns by `angle`, not to it.
    bool isOnBasisRota = false;
    /// Unless it is 0, it replaces `rotateSpeed` for good.
    Shared<SharedFloat> sharedRotateAngle;

private:
    void OnStart() override {
        if (*sharedRotateAngle != 0) rotateSpeed = *sharedRotateAngle;
        // The goal is fixed once at entry; worked out again in each tick, a relative turn would
        // run ahead of the role and never end. With `angle` 90 and a yaw of 30, it is 120 if
        // `isOnBasisRota` is set and 90 if not.
        rotateEuler = Euler(0, angle + (isOnBasisRota ? transform->eulerAngles().y : 0), 0);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (HeadingDifference(rotateEuler) < kFacing) return Success;
        RotateToward(rotateEuler, rotateSpeed);
        return Running;
    }

    Quat rotateEuler;
};

class BTLookAt final : public BTBaseAction {
public:
    static void Describe(Description<BTLookAt>& d) {
        d.Base<BTBaseAction>()
            .Field("lookAtSpeed", &BTLookAt::lookAtSpeed)
            .Field("lookAtCostTime", &BTLookAt::lookAtCostTime)
            .Field("isAlwaysLook", &BTLookAt::isAlwaysLook);
    }

    void LookAtBirthPos() { LookLevelAt(MapManager::GetBirthPos()); }

    float lookAtSpeed = 5;
    Seconds lookAtCostTime = 3;
    /// One look for each entry.
    bool isAlwaysLook = false;

private:
    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // With `isAlwaysLook` the timer is not consulted at all.
        if (!isAlwaysLook && TimeIsUp(lookAttime, lookAtCostTime)) return Success;
        LookAtPlayer();
        return isAlwaysLook ? Success : Running;
    }

    /// Smooth, unless the role turns a part of its model and not its object.
    void LookAtPlayer() {
        // The rotation must be read first: LookLevelAt turns the object all the way, and that
        // result serves only as the goal of the smooth step from `before`.
        const Quat before = transform->localRotation();
        LookLevelAt(PlayerGroundPos());
        transform->SetLocalRotation(
            BehaviorTreeHelper::RotateLerp(roleSelf, before, transform->localRotation(), lookAtSpeed));
    }

    void LookLevelAt(Vec3 point) {
        LookAt(point);
        // Drops the pitch and keeps yaw and roll, so a higher or lower point does not tilt the
        // role: (20, 135, 0) becomes (0, 135, 0).
        transform->SetLocalEulerAngles(transform->localEulerAngles() * Vec3(0, 1, 1));
    }

    Seconds lookAttime = 0;
};

}  // namespace

void RegisterTurns() { RegisterKinds<BTRotate, BTRotateAngle, BTLookAt>(); }
