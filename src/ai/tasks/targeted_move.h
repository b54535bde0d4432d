#pragma once

#include "ai/tasks/base_tasks.h"

/// Within this distance of its end point a move is over, unless it has a distance of its own.
constexpr float kArrivalDistance = 1.1f;

/// A move whose target the tree may give in place of the usual one.
template <class Action>
class TargetedMove : public Action {
public:
    static void Describe(Description<TargetedMove>& d) {
        d.template Base<Action>()
            .Field("UseTargetPos", &TargetedMove::UseTargetPos)
            .Field("sharedTargetPos", &TargetedMove::sharedTargetPos);
    }

    bool UseTargetPos = false;
    Shared<SharedVector3> sharedTargetPos;

protected:
    Vec3 GivenTargetOrPlayer() const { return UseTargetPos ? *sharedTargetPos : PlayerGroundPos(); }

    Vec3 targetPos;
};
