#include "engine/lua/bindings/bindings.h"
#include "engine/scene/templates.h"

namespace Lua {

namespace {

Handle<Component> Get(SceneObject& object, std::string_view kind) { return object.Get(Kinds::Named(kind)); }

std::vector<Handle<Component>> GetAllInChildren(SceneObject& object, std::string_view name,
                                                std::optional<bool> includeInactive) {
    const Kind& kind = Kinds::Named(name);
    std::vector<Handle<Component>> found = object.GetAllInChildren<Component>(includeInactive.value_or(false));
    std::erase_if(found, [&](Handle<Component> component) { return !kind.isInstance || !kind.isInstance(*component); });
    return found;
}

void BindSceneObject(State& lua) {
    lua.Class<SceneObject>("SceneObject")
        .Function("New", SceneObject::New)
        .Function("NewWidget", SceneObject::NewWidget)
        .Function("Find", SceneObject::Find)
        .Function("FindWithTag", SceneObject::FindWithTag)
        .Function("Instantiate",
                  [](SceneObject& original, Handle<Transform> parent) { return Instantiate(&original, parent); })
        .Field("name", &SceneObject::name)
        .Field("tag", &SceneObject::tag)
        .Property("layer", &SceneObject::layer, &SceneObject::SetLayer)
        .Property("active", &SceneObject::activeSelf, &SceneObject::SetActive)
        .Getter("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Getter("instanceId", &SceneObject::instanceId)
        .Getter("transform", &SceneObject::transform)
        .Getter("rectTransform", &SceneObject::rectTransform)
        .Method("Add", [](SceneObject& object, std::string_view kind) { return object.Add(Kinds::Named(kind)); })
        .Method("Get", Get)
        .Method("GetAllInChildren", GetAllInChildren)
        .Method("KeepAcrossScenes", &SceneObject::KeepAcrossScenes)
        .Method("Destroy", &SceneObject::Destroy);
    lua.Namespace("LayerNames").Function("Number", LayerNames::Number);
}

void BindComponent(State& lua) {
    lua.Class<Component>("Component")
        .Getter("name", &Component::name)
        .Getter("sceneObject", &Component::sceneObject)
        .Getter("transform", &Component::transform)
        .Property("enabled", &Component::enabled, &Component::SetEnabled)
        .Method("Get", [](Component& self, std::string_view kind) { return Get(*self.sceneObject(), kind); })
        .Method("Run", &Component::StartRoutine)
        .Method("StopAllRoutines", &Component::StopAllRoutines)
        .Method("Destroy", &Component::Destroy);
    lua.Class<detail::PendingRoutine>("Routine");
    lua.Class<RunningRoutine>("RunningRoutine")
        .Getter("isRunning", &RunningRoutine::IsRunning)
        .Method("Stop", &RunningRoutine::Stop);
}

void BindTransforms(State& lua) {
    lua.Class<Transform, Component>("Transform")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .Property("forward", &Transform::forward, &Transform::SetForward)
        .Getter("right", &Transform::right)
        .Getter("up", &Transform::up)
        .Getter("lossyScale", &Transform::lossyScale)
        .Getter("parent", &Transform::parent)
        .Getter("childCount", &Transform::childCount)
        .Method("Children", &Transform::Children)
        .Method("Find", &Transform::Find)
        .Method("SetParent",
                [](Transform& self, Handle<Transform> parent, std::optional<bool> worldPositionStays) {
                    self.SetParent(parent, worldPositionStays.value_or(true));
                })
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("LookAt", &Transform::LookAt)
        .Method("Rotate", &Transform::Rotate)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
    lua.Class<RectTransform, Transform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Getter("rect", &RectTransform::rect);
}

}  // namespace

void BindScene(State& lua) {
    BindSceneObject(lua);
    BindComponent(lua);
    BindTransforms(lua);
}

}  // namespace Lua
