#include "engine/tween/tweens.h"

#include "engine/lua/bindings/bindings.h"

namespace Lua {

TweenId Converter<TweenId>::Read(Stack stack, int index) {
    if (stack.IsNone(index)) return {};
    if (stack.TypeAt(index) == Type::Number) return stack.ToNumber(index);
    if (stack.TypeAt(index) == Type::String) return std::string(stack.ToString(index));
    const Box* box = stack.BoxAt(index);
    if (box && box->record) return Ref<Counted>(box->record);
    if (box && box->handle != HandleId()) return Handle<Tracked>::FromId(box->handle);
    // A script's own table or function is told from others by its address.
    return fmt::format("\1{}", stack.AddressAt(index));
}

void BindTweens(State& lua) {
    lua.Enum<Ease>("Ease");
    lua.Enum<LoopType>("LoopType");
    lua.Class<Tween>("Tween")
        .Function("Move", Tweens::Move)
        .Function("LocalMove", Tweens::LocalMove)
        .Function("Scale", Tweens::Scale)
        .Function("ShakePosition", Tweens::ShakePosition)
        .Getter("isActive", &Tween::IsActive)
        .Method("SetEase", &Tween::SetEase)
        .Method("SetDelay", &Tween::SetDelay)
        .Method("SetLoops", &Tween::SetLoops)
        .Method("SetUnscaled", &Tween::SetUnscaled)
        .Method("SetId", &Tween::SetId)
        .Method("SetTarget", &Tween::SetTarget)
        .Method("OnUpdate", &Tween::OnUpdate)
        .Method("OnStepComplete", &Tween::OnStepComplete)
        .Method("OnComplete", &Tween::OnComplete)
        .Method("Kill", &Tween::Kill);
    lua.Class<Sequence, Tween>("Sequence")
        .Function("New", Tweens::NewSequence)
        .Method("Insert", &Sequence::Insert)
        .Method("Append", &Sequence::Append)
        .Method("InsertCallback", &Sequence::InsertCallback)
        .Method("AppendCallback", &Sequence::AppendCallback)
        .Method("AppendInterval", &Sequence::AppendInterval);
}

}  // namespace Lua
