#include "engine/animation/animation.h"

#include "engine/animation/animator.h"
#include "engine/lua/bindings/bindings.h"

namespace Lua {

template <>
struct Converter<AnimatorId> {
    static std::string Name() { return "string or integer"; }
    static bool Is(Stack stack, int index) {
        return stack.TypeAt(index) == Type::String || Converter<int>::Is(stack, index);
    }
    static AnimatorId Read(Stack stack, int index) {
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        if (stack.TypeAt(index) == Type::String) return stack.ToString(index);
        return Converter<int>::Read(stack, index);
    }
};

void BindAnimation(State& lua) {
    lua.Class<AnimationClip, Asset>("AnimationClip").Getter("length", &AnimationClip::length);
    lua.Class<AnimatorController, Asset>("AnimatorController").Method("HasClip", &AnimatorController::HasClip);
    lua.Class<Animator, Component>("Animator")
        .Function("StringToHash", Animator::StringToHash)
        .Property("controller", &Animator::controller, &Animator::SetController)
        .Field("speed", &Animator::speed)
        .Getter("currentClip", [](Animator& self) { return self.currentClip(); })
        .Getter("stateName", [](Animator& self) { return self.currentState().name; })
        .Getter("stateLength", [](Animator& self) { return self.currentState().length(); })
        .Getter("normalizedTime", &Animator::normalizedTime)
        .Method("IsTag", [](Animator& self, std::string_view tag) { return self.currentState().IsTag(tag); })
        .Method("GetBool", &Animator::GetBool)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("SetBool", &Animator::SetBool)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", [](Animator& self, AnimatorId state, std::optional<float> normalizedTime) {
            return self.Play(state, normalizedTime.value_or(0));
        });
    lua.Class<Animation, Component>("Animation")
        .Getter("isPlaying", &Animation::isPlaying)
        .Method("Clip", &Animation::Clip)
        .Method("Play", [](Animation& self, std::string_view name) { self.Play(name); })
        .Method("Stop", &Animation::Stop);
}

}  // namespace Lua
