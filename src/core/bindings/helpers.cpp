/*
 * Gives scripts the scene object helpers and the tween helpers. The converter at the top lets the
 * same function accept a scene object or a component as its target, so the bindings need no
 * variant for each. Functions with several argument forms are registered once for each form under
 * the same name.
 */
#include "core/bindings/bindings.h"
#include "core/helpers/scene_object_extension.h"
#include "core/helpers/tween_util.h"

using SceneObjectExtension::Target;

// Serves both target types with one body, as each can be built from a transform, a component or a
// scene object.
template <class T>
    requires std::same_as<T, Target> || std::same_as<T, SceneObjectExtension::RectTarget>
struct Lua::Converter<T> {
    static std::string Name() { return "SceneObject or Component"; }
    static bool Is(Stack stack, int index) {
        return Converter<Handle<SceneObject>>::Is(stack, index) || Converter<Handle<Component>>::Is(stack, index);
    }
    static T Read(Stack stack, int index) {
        // A value that passes is a scene object or a component, so the last return below needs no
        // test of its own.
        if (!Is(stack, index)) stack.Mismatch(index, Name());
        // The narrowest type is tried first. A transform that also passes as a component would
        // otherwise be handed on as a plain component.
        if (Converter<Handle<Transform>>::Is(stack, index)) return Converter<Handle<Transform>>::Read(stack, index);
        if (Converter<Handle<Component>>::Is(stack, index)) return Converter<Handle<Component>>::Read(stack, index);
        return Converter<Handle<SceneObject>>::Read(stack, index);
    }
};

namespace {

// Makes a three-number form of a setter that takes a vector. The setter is a template argument, so
// every use is a plain function that can be registered: x, y, z of 1, 2, 3 reach it as {1, 2, 3}.
template <void (*kSet)(Target, Vec3)>
void ByParts(Target target, float x, float y, float z) {
    kSet(target, {x, y, z});
}

void BindSceneObjectExtension(Lua::State& lua) {
    using namespace SceneObjectExtension;
    // SetLocalScale has three forms: a vector, three numbers, or a single number. The short
    // SetParent leaves the last argument to the C++ default, which a function pointer would lose.
    lua.Namespace("SceneObjectExtension")
        .Function("SetActive", SetActive)
        .Function("IsActive", IsActive)
        .Function("SetParent", SetParent)
        .Function("SetParent", [](Target target, Handle<Transform> parent) { SetParent(target, parent); })
        .Function("SetPosition", SetPosition)
        .Function("SetPosition", ByParts<SetPosition>)
        .Function("SetLocalPosition", SetLocalPosition)
        .Function("SetLocalPosition", ByParts<SetLocalPosition>)
        .Function("SetRotation", ByParts<SetRotation>)
        .Function("SetLocalRotation", ByParts<SetLocalRotation>)
        .Function("SetLocalScale", SetLocalScale)
        .Function("SetLocalScale", ByParts<SetLocalScale>)
        .Function("SetLocalScale", [](Target target, float scale) { SetLocalScale(target, Vec3(scale)); })
        .Function("SetPositionAndRotation", SetPositionAndRotation)
        .Function("SetAnchoredPosition", SetAnchoredPosition)
        .Function("SetAnchoredPositionX", SetAnchoredPositionX)
        .Function("SetAnchoredPositionY", SetAnchoredPositionY)
        .Function("SetSizeDelta", SetSizeDelta)
        .Function("SetSizeDeltaX", SetSizeDeltaX)
        .Function("SetSizeDeltaY", SetSizeDeltaY)
        .Function("SetSize", SetSize)
        .Function("GetAnchoredPosition", GetAnchoredPosition)
        .Function("GetAnchoredPositionX", GetAnchoredPositionX)
        .Function("GetAnchoredPositionY", GetAnchoredPositionY)
        .Function("GetSize", GetSize);
}

void BindTweenUtil(Lua::State& lua) {
    using namespace TweenUtil;
    // The two lambdas fix the value's type, number or vector, for each form of ReSetTweenValue.
    lua.Namespace("TweenUtil")
        .Function("DoMoveInt", DoMoveInt)
        .Function("DoMoveFloat", DoMoveFloat)
        .Function("DoMoveVector", DoMoveVector)
        .Function("CleanTween", CleanTween)
        .Function("CleanAllTween", CleanAllTween)
        .Function("ReSetTweenValue", [](Ref<Tween> obj, double value) { ReSetTweenValue(obj, value); })
        .Function("ReSetTweenValue", [](Ref<Tween> obj, Vec3 value) { ReSetTweenValue(obj, value); });
}

}  // namespace

void BindHelpers(Lua::State& lua) {
    BindSceneObjectExtension(lua);
    BindTweenUtil(lua);
}
