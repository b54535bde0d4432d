/*
 * Loads a state machine and turns the names in it into indices. `Finish` works in order: the
 * parameters first, since states and transitions look them up, then each state, then the
 * transitions from any state. `Resolve` and `ParseCondition` fill `target` and `conditions`, which
 * the animator reads in place of the text. An unknown name throws here, so the animator can use
 * the indices unchecked.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <sstream>

namespace {

// All kinds share one double, so conditions compare them alike: true is 1, and a trigger starts at
// 0.
AnimatorParameter MakeParameter(const std::string& name, const Json& initial) {
    if (initial.IsBool()) return {name, initial.AsBool() ? 1.0 : 0.0};
    if (initial.IsNumber()) return {name, initial.AsNumber()};
    if (initial == Json("trigger")) return {name, 0, true};
    throw Error("the parameter \"{}\" must be true, false, a number or \"trigger\"", name);
}

template <class Items, class Test>
int IndexWhere(const Items& items, Test test) {
    const auto found = std::ranges::find_if(items, test);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

void AnimatorTransition::Describe(Description<AnimatorTransition>& d) {
    d.Field("to", &AnimatorTransition::to)
        .Field("when", &AnimatorTransition::when)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("fade", &AnimatorTransition::fade);
}

bool AnimatorTransition::Condition::Holds(double value) const {
    if (comparison == '<') return value < operand;
    if (comparison == '>') return value > operand;
    // For '!' the right side is false, so the two must differ: a flag of 1 against 0 gives false
    // == false, which holds.
    return (value == operand) == (comparison == '=');
}

void AnimatorState::Describe(Description<AnimatorState>& d) {
    d.Field("name", &AnimatorState::name)
        .Field("tags", &AnimatorState::tags)
        .Field("clip", &AnimatorState::clip)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("behaviours", &AnimatorState::behaviours)
        .Field("transitions", &AnimatorState::transitions);
}

bool AnimatorState::IsTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// `Finish` refuses a speed of 0 or less, which this division relies on. A clip of 3 seconds at
// speed 2 lasts 1.5; the speed parameter is left out.
Seconds AnimatorState::length() const { return clip ? clip->length / speed : 0; }

void AnimatorController::Describe(Description<AnimatorController>& d) {
    d.Field("parameters", &AnimatorController::declared_)
        .Field("states", &AnimatorController::states_)
        .Field("anyState", &AnimatorController::anyState_)
        .Check(&AnimatorController::Finish);
}

int AnimatorController::FindParameter(AnimatorId id) const {
    return IndexWhere(parameters_, [&](const AnimatorParameter& parameter) { return parameter.id == id; });
}

int AnimatorController::FindState(AnimatorId id) const {
    return IndexWhere(states_, [&](const AnimatorState& state) { return AnimatorId(state.name) == id; });
}

bool AnimatorController::HasClip(std::string_view name) const {
    return std::ranges::any_of(states_, [&](const AnimatorState& s) { return s.clip && s.clip->IsNamed(name); });
}

// Appends to `parameters_` and to each transition's `conditions`, so a second run would double
// them.
void AnimatorController::Finish() {
    if (states_.empty()) throw Error("a controller needs a state");
    for (const auto& [name, initial] : declared_.entries()) parameters_.push_back(MakeParameter(name, initial));
    for (AnimatorState& state : states_) {
        // `FindState` gives the first match, so the later of two equal names finds the other's
        // address. It compares hashes, so different names with one hash are refused as well.
        if (&states_[FindState(state.name)] != &state) throw Error("two states are named \"{}\"", state.name);
        if (state.speed <= 0) throw Error("the speed of \"{}\" must be above 0", state.name);
        if (!state.speedParameter.empty()) ParameterNamed(state.speedParameter);
        // `Animator::Enter` calls behaviours without a null check.
        std::erase(state.behaviours, nullptr);
        for (AnimatorTransition& transition : state.transitions) Resolve(transition);
    }
    for (AnimatorTransition& transition : anyState_) Resolve(transition);
}

void AnimatorController::Resolve(AnimatorTransition& transition) const {
    transition.target = FindState(transition.to);
    if (transition.target < 0) throw Error("there is no state \"{}\"", transition.to);
    for (const std::string& text : transition.when) transition.conditions.push_back(ParseCondition(text));
    // With neither a condition nor an exit time, the transition would be open at once.
    if (transition.when.empty() && !transition.exitTime) transition.exitTime = 1;
}

AnimatorTransition::Condition AnimatorController::ParseCondition(const std::string& text) const {
    // The operand stays 0 in both short forms: "!Moving" asks for a value equal to 0, "Moving" for
    // any other.
    if (text.starts_with('!')) return {ParameterNamed(text.substr(1)), '='};
    if (text.find(' ') == text.npos) return {ParameterNamed(text), '!'};

    std::istringstream words(text);
    std::string name, sign;
    double operand = 0;
    // `eof` refuses whatever follows the number, even a space: "SkillIndex == 2" passes,
    // "SkillIndex == 2 x" does not.
    const bool whole = words >> name >> sign >> operand && words.eof();
    if (!whole || !(sign == "==" || sign == "!=" || sign == "<" || sign == ">")) {
        throw Error("\"{}\" is no condition: write a name, one of == != < >, and a number", text);
    }
    return {ParameterNamed(name), sign.front(), operand};
}

int AnimatorController::ParameterNamed(std::string_view name) const {
    const int index = FindParameter(name);
    if (index < 0) throw Error("there is no parameter \"{}\"", name);
    return index;
}
