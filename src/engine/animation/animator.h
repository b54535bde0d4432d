#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_player.h"

/// Plays the states of a controller. States change only in the frame's animation phase, one transition
/// a frame, and the new state is the current one from the start of its fade. When the object is switched
/// off, the parameters and the state are forgotten.
///
/// Models share their parameter names, so one that the controller lacks is no error: it reads as zero.
class Animator final : public ClipPlayer {
public:
    static void Describe(Description<Animator>& d);

    static constexpr int StringToHash(std::string_view name) { return AnimatorId(name).hash; }

    const Ref<AnimatorController>& controller() const { return controller_; }
    void SetController(Ref<AnimatorController> controller);

    bool GetBool(AnimatorId id) const { return Get(id) != 0; }
    int GetInteger(AnimatorId id) const { return ToInt(Get(id)); }
    float GetFloat(AnimatorId id) const { return static_cast<float>(Get(id)); }
    void SetBool(AnimatorId id, bool value) { Set(id, value); }
    void SetInteger(AnimatorId id, int value) { Set(id, value); }
    void SetFloat(AnimatorId id, float value) { Set(id, value); }
    /// A trigger stays set until a transition has used it.
    void SetTrigger(AnimatorId id) { Set(id, 1); }
    void ResetTrigger(AnimatorId id) { Set(id, 0); }

    /// Goes to that state, without a fade, in the next animation phase; `normalizedTime` 1 is its clip's
    /// end. False when there is no such state.
    bool Play(AnimatorId state, float normalizedTime = 0);
    /// Without a controller, a state with no name and no clip. Good until the controller is replaced.
    const AnimatorState& currentState() const;
    float normalizedTime() const { return state_ < 0 ? 0 : progress(); }

    float speed = 1;

private:
    struct Request {
        int state = 0;
        float normalizedTime = 0;
        Seconds fade = 0;
    };

    void OnDisable() override;
    void Animate(Seconds delta) override;

    double Get(AnimatorId id) const;
    void Set(AnimatorId id, double value);
    double ValueAt(int parameter) const;
    void Reset();
    bool IsOpen(const AnimatorTransition& transition) const;
    const AnimatorTransition* OpenTransition() const;
    void TakeTransition();
    void Enter(Request request);

    Ref<AnimatorController> controller_;
    std::vector<double> values_;  ///< Empty while every parameter has its initial value.
    int state_ = -1;              ///< Until the first state is entered.
    std::optional<Request> request_;
};
