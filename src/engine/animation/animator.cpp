/*
 * Runs a controller's states, one at a time. `Set` and `Play` only store what is asked; `Animate`
 * acts on it once a frame: first a stored request or else a transition, then the step in time
 * through `Advance`. `Enter` is the one way into a state, and it hands the clip to
 * `ClipPlayer::Begin`. Behaviours run inside `Enter` and may call back into the animator, so
 * `state_` is looked at again afterwards.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/scene/clock.h"

void Animator::Describe(Description<Animator>& d) {
    d.Field("controller", &Animator::controller_).Field("speed", &Animator::speed);
}

void Animator::SetController(Ref<AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
}

void Animator::OnDisable() {
    // Switching off the component alone keeps the state and the parameters.
    if (!sceneObject()->activeInHierarchy()) Reset();
}

void Animator::Reset() {
    values_.clear();
    state_ = -1;
    request_.reset();
    Begin(nullptr, false, 0, 0);
}

double Animator::ValueAt(int parameter) const {
    return values_.empty() ? controller_->parameters()[parameter].initial : values_[parameter];
}

double Animator::Get(AnimatorId id) const {
    const int parameter = controller_ ? controller_->FindParameter(id) : -1;
    return parameter < 0 ? 0 : ValueAt(parameter);
}

void Animator::Set(AnimatorId id, double value) {
    const int parameter = controller_ ? controller_->FindParameter(id) : -1;
    if (parameter < 0) return;
    // The first write copies all the initial values, because `ValueAt` reads an empty list as
    // nothing changed.
    if (values_.empty()) {
        for (const AnimatorParameter& each : controller_->parameters()) values_.push_back(each.initial);
    }
    values_[parameter] = value;
}

bool Animator::Play(AnimatorId state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index >= 0) request_ = {index, normalizedTime};
    return index >= 0;
}

const AnimatorState& Animator::currentState() const {
    static const AnimatorState none;
    // Until a state is entered, `state_` is -1 and this gives the first one.
    return controller_ ? controller_->states()[std::max(state_, 0)] : none;
}

void Animator::Animate(Seconds delta) {
    if (!controller_) return;
    if (request_) {
        // The request is cleared first, so a `Play` from a behaviour inside `Enter` is kept for
        // the next frame.
        Enter(*std::exchange(request_, std::nullopt));
    } else {
        if (state_ < 0) Enter({});
        TakeTransition();
    }
    // A behaviour may have switched the object off or replaced the controller.
    if (state_ < 0) return;
    const AnimatorState& state = currentState();
    // `speed` paces the fade too, the state's speed only the clip: at 2 and 0.5, a delta of 0.1
    // fades by 0.2 and plays 0.1.
    Advance(delta * speed, state.speed * (state.speedParameter.empty() ? 1 : GetFloat(state.speedParameter)));
}

bool Animator::IsOpen(const AnimatorTransition& transition) const {
    // Progress is not wrapped, so on a loop an exit time of 2 waits for two passes.
    if (transition.exitTime && progress() + kTimeTolerance < *transition.exitTime) return false;
    return std::ranges::all_of(transition.conditions, [&](const auto& c) { return c.Holds(ValueAt(c.parameter)); });
}

const AnimatorTransition* Animator::OpenTransition() const {
    const auto isTrigger = [&](const auto& c) { return controller_->parameters()[c.parameter].isTrigger; };
    for (const AnimatorTransition& transition : controller_->anyState()) {
        if (!IsOpen(transition)) continue;
        if (transition.target != state_ || std::ranges::any_of(transition.conditions, isTrigger)) return &transition;
        // It holds the animator where it has led, against those listed after it: the dead do not flinch.
        break;
    }
    for (const AnimatorTransition& transition : currentState().transitions) {
        if (IsOpen(transition)) return &transition;
    }
    return nullptr;
}

void Animator::TakeTransition() {
    const AnimatorTransition* transition = state_ < 0 ? nullptr : OpenTransition();
    if (!transition) return;
    for (const AnimatorTransition::Condition& condition : transition->conditions) {
        const AnimatorParameter& parameter = controller_->parameters()[condition.parameter];
        // Reset before `Enter`, so a trigger that a behaviour sets there stays set.
        if (parameter.isTrigger) ResetTrigger(parameter.id);
    }
    Enter({transition->target, 0, transition->fade});
}

void Animator::Enter(Request request) {
    // Keeps the controller, and with it `left` and `entered`, alive if a behaviour replaces it.
    const Ref<AnimatorController> running = controller_;
    const AnimatorState* left = state_ < 0 ? nullptr : &currentState();
    const AnimatorState& entered = running->states()[request.state];
    const Ref<AnimationClip>& clip = entered.clip;
    state_ = request.state;
    Begin(clip, entered.loop.value_or(clip && clip->loop), clip ? request.normalizedTime * clip->length : 0,
          request.fade);

    if (left) {
        for (const auto& behaviour : left->behaviours) Guarded([&] { behaviour->OnStateExit(this, *left); });
    }
    for (const auto& behaviour : entered.behaviours) Guarded([&] { behaviour->OnStateEnter(this, entered); });
}
