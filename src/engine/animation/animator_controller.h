#pragma once

#include <optional>

#include "engine/animation/animation_clip.h"

class Animator;
struct AnimatorState;

/// A parameter or a state, by its name or by the number that stands for the name.
struct AnimatorId {
    constexpr AnimatorId(int hash) : hash(hash) {}
    constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
    AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}
    constexpr AnimatorId(std::string_view name) {
        uint32_t sum = 2166136261u;
        for (const char letter : name) sum = (sum ^ static_cast<uint8_t>(letter)) * 16777619u;
        hash = static_cast<int>(sum);
    }

    bool operator==(const AnimatorId&) const = default;

    int hash = 0;
};

/// Attached to states in a controller's file, by its kind. One serves every animator of that controller.
class StateMachineBehaviour : public Counted {
public:
    virtual void OnStateEnter(Handle<Animator>, const AnimatorState&) {}
    virtual void OnStateExit(Handle<Animator>, const AnimatorState&) {}
};

struct AnimatorParameter {
    AnimatorId id;
    double initial = 0;  ///< A flag or a trigger is 0 or 1.
    bool isTrigger = false;
};

struct AnimatorTransition {
    static void Describe(Description<AnimatorTransition>& d);

    struct Condition {
        bool Holds(double value) const;

        int parameter = 0;
        char comparison = '!';  ///< One of = ! < >.
        double operand = 0;
    };

    std::string to;
    /// All must hold: "Moving", "!Moving", "SkillIndex == 2", or with !=, < or >.
    std::vector<std::string> when;
    /// How much of the clip must have been played, where 1 is all. Without conditions that is the default.
    std::optional<float> exitTime;
    Seconds fade = 0;

    // What the controller makes of the above.
    int target = 0;
    std::vector<Condition> conditions;
};

struct AnimatorState {
    static void Describe(Description<AnimatorState>& d);

    bool IsName(std::string_view wanted) const { return name == wanted; }
    bool IsTag(std::string_view tag) const;
    /// Of one pass through its clip at the state's own `speed`; 0 without a clip.
    Seconds length() const;

    std::string name;
    std::vector<std::string> tags;
    Ref<AnimationClip> clip;
    std::optional<bool> loop;  ///< In place of the clip's own.
    float speed = 1;
    std::string speedParameter;  ///< A number that multiplies the speed.
    std::vector<Ref<StateMachineBehaviour>> behaviours;
    std::vector<AnimatorTransition> transitions;
};

/// A state machine over clips, with one layer. It starts in its first state.
class AnimatorController final : public Asset {
public:
    static void Describe(Description<AnimatorController>& d);

    /// -1 when there is none.
    int FindParameter(AnimatorId id) const;
    int FindState(AnimatorId id) const;
    bool HasClip(std::string_view name) const;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    /// Tried in order before a state's own, and the first that is open decides. Only one that needs a
    /// trigger restarts the state that is playing.
    const std::vector<AnimatorTransition>& anyState() const { return anyState_; }

private:
    void Finish();
    void Resolve(AnimatorTransition& transition) const;
    AnimatorTransition::Condition ParseCondition(const std::string& text) const;
    int ParameterNamed(std::string_view name) const;

    Map<std::string, Json> declared_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
};
