/*
 * Both callbacks go through `Report`, which sets four animator integers to 0 and then raises the
 * given event for the tags in `tagArr` that the state carries.
 */
#include "ui/role_state_machine_behaviour.h"

#include "battle/roles/ani_id.h"
#include "core/event_center.h"
#include "engine/animation/animator.h"

namespace {

constexpr const char* tagArr[] = {"BirthA",    "BirthB",    "IdleA",     "IdleB",
                                  "LeisureA1", "LeisureA2", "LeisureB1", "LeisureB2"};

void Report(const Event<const std::string&, Handle<Animator>>& event, Handle<Animator> animator,
            const AnimatorState& state) {
    // A handler may replace the controller, which owns the state.
    const Ref<AnimatorController> kept = animator->controller();
    // Cleared before the events go out, so that a value set by a handler is not wiped by this
    // call.
    for (const AnimatorId id : {AniID::birthId, AniID::clickId, AniID::IdleId, AniID::showId}) {
        animator->SetInteger(id, 0);
    }
    for (const char* tag : tagArr) {
        // The loop goes on after a match. A state with none of these tags raises no event, though
        // its integers have been cleared.
        if (state.IsTag(tag)) event(tag, animator);
    }
}

}  // namespace

void RoleStateMachineBehaviour::OnStateEnter(Handle<Animator> animator, const AnimatorState& state) {
    Report(Service<EventCenter>().OnHallAniStateEnter, animator, state);
}

void RoleStateMachineBehaviour::OnStateExit(Handle<Animator> animator, const AnimatorState& state) {
    Report(Service<EventCenter>().OnHallAniStateExit, animator, state);
}
