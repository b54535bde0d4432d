#pragma once

#include "engine/animation/animator_controller.h"

/// On the states of a lobby model: entering or leaving one clears the scripts' animation requests, and
/// reports the state's birth, idle and leisure tags through the event hub.
class RoleStateMachineBehaviour final : public StateMachineBehaviour {
public:
    void OnStateEnter(Handle<Animator> animator, const AnimatorState& state) override;
    void OnStateExit(Handle<Animator> animator, const AnimatorState& state) override;
};
