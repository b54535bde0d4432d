/*
 * Builds scene objects, searches them and keeps their activity and doom in step with the
 * hierarchy. Making, switching, destroying and reparenting an object all end in RefreshState,
 * which first derives the flags of the whole subtree and then lets the changed components catch
 * up. The World owns the finished objects, lists their components and supplies the shared list of
 * changed ones. Destroying only marks things here.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/world.h"

namespace {

/// The oldest active object for which `pick` gives something.
template <class Pick>
auto Search(Pick pick) -> decltype(pick(std::declval<SceneObject&>())) {
    for (const auto& object : Service<World>().objects()) {
        if (!object->activeInHierarchy() || object->doomed()) continue;
        // An object for which the pick gives null does not end the search; the next one is tried.
        if (const auto found = pick(*object)) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject& SceneObject::Make(std::string name, bool widget, bool isTemplate, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject());
    object->name = std::move(name);
    object->isTemplate_ = isTemplate;
    const Kind& kind = widget ? KindOf<RectTransform>() : KindOf<Transform>();
    Component& transform = object->Adopt(std::unique_ptr<Component>(static_cast<Component*>(kind.make())), kind);
    object->transform_ = static_cast<Transform*>(&transform);
    if (parent) {
        // The check comes before the object is linked to the parent or given to the World. If it
        // throws, the unique_ptr frees the object and the hierarchy is as before.
        object->transform_->CheckNewParent(*parent);
        object->transform_->Attach(parent);
    }
    return Service<World>().Adopt(std::move(object));
}

Handle<SceneObject> SceneObject::New(std::string name, Handle<Transform> parent) {
    SceneObject& object = Make(std::move(name), false, false, parent.Get());
    object.RefreshState();
    return &object;
}

Handle<SceneObject> SceneObject::NewWidget(std::string name, Handle<Transform> parent) {
    SceneObject& object = Make(std::move(name), true, false, parent.Get());
    object.RefreshState();
    return &object;
}

Handle<SceneObject> SceneObject::NewPersistent(std::string name) {
    const Handle<SceneObject> object = New(std::move(name));
    object->KeepAcrossScenes();
    return object;
}

Handle<SceneObject> SceneObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    const size_t slash = path.find('/');
    return Search([&](SceneObject& first) -> Handle<SceneObject> {
        // For "/ui/mask" the slash is stripped, the first name is "ui" and the object must be a
        // root; "mask" is then looked up below it. Without the leading slash an object at any
        // depth may match "ui".
        if (first.name != path.substr(0, slash) || (fromRoot && first.transform_->parent_)) return nullptr;
        if (slash == path.npos) return &first;
        const Handle<Transform> last = first.transform_->Find(path.substr(slash + 1));
        // The lookup among the children also returns inactive objects, so activity is checked
        // here.
        return last && last->sceneObject()->activeInHierarchy_ ? last->sceneObject() : nullptr;
    });
}

Handle<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    return Search([&](SceneObject& object) { return object.tag == tag ? &object : nullptr; });
}

Handle<Component> SceneObject::FindComponent(const Kind& kind) {
    return Search([&](SceneObject& object) { return object.Get(kind); });
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshState();
}

void SceneObject::Destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    RefreshState();
}

// The component catches up at once, without RefreshState, since the flags of the object itself
// have not changed.
Handle<Component> SceneObject::Add(const Kind& kind) {
    Component& component = Attach(kind);
    component.CatchUp();
    return &component;
}

Component& SceneObject::Attach(const Kind& kind) {
    if (!kind.isComponent || !kind.make) throw Error("a {} cannot be added to a scene object", kind.name);
    // The transform is made in Make through Adopt, which bypasses this check, so an object has
    // exactly the one that transform_ points to.
    if (&kind == &KindOf<Transform>() || &kind == &KindOf<RectTransform>()) {
        throw Error("an object gets its transform when it is made");
    }
    Component& component = Adopt(std::unique_ptr<Component>(static_cast<Component*>(kind.make())), kind);
    if (!isTemplate_) Service<World>().Enlist(component);
    return component;
}

Component& SceneObject::Adopt(std::unique_ptr<Component> component, const Kind& kind) {
    component->object_ = this;
    component->kind_ = &kind;
    // A component added to a doomed object is doomed from the start, because DeriveState visits
    // components only when a flag of the object changes.
    component->doomed_ = doomed_;
    return *components_.emplace_back(std::move(component));
}

Handle<Component> SceneObject::Get(const Kind& kind) const {
    for (const auto& component : components_) {
        // A component whose destruction was requested is no longer found, though it is still in
        // the list.
        if (!component->destroyRequested_ && kind.isInstance && kind.isInstance(*component)) return component.get();
    }
    return nullptr;
}

void SceneObject::RefreshState() {
    // All flags are set before the first moment is sent, since a moment may change the hierarchy
    // and come back here. Nested calls stack their entries behind ours.
    std::vector<Component*>& changed = Service<World>().changedComponents;
    // If this call has entries 0 to 4, a nested one starts at 5 and cuts the list back to 5 before
    // it returns. The loop goes by index because nested calls may reallocate the vector.
    const size_t first = changed.size();
    DeriveState(changed);
    for (size_t i = first, end = changed.size(); i < end; ++i) changed[i]->CatchUp();
    changed.resize(first);
}

void SceneObject::DeriveState(std::vector<Component*>& changed) {
    const SceneObject* parent = transform_->parent_ ? transform_->parent_->object_ : nullptr;
    const bool active = activeSelf_ && !isTemplate_ && (!parent || parent->activeInHierarchy_);
    const bool doomed = destroyRequested_ || (parent && parent->doomed_);
    // Children derive their flags from their own switches and these two flags of the parent, so
    // when both are unchanged the subtree needs no visit.
    if (active == activeInHierarchy_ && doomed == doomed_) return;

    for (const auto& component : components_) {
        component->doomed_ = doomed || component->destroyRequested_;
        // Routines stop here, ahead of every moment that RefreshState sends for this change.
        if (!active) component->StopAllRoutines();
        // The transform gets its flags but is not queued to catch up.
        if (component.get() != transform_) changed.push_back(component.get());
    }
    // Tested against the old flag, so the World is told only when the object becomes doomed, not
    // when its activity changes later.
    if (doomed && !doomed_) Service<World>().Condemn(*this);
    activeInHierarchy_ = active;
    doomed_ = doomed;
    // The flags above must be stored first, since the children read them. It also queues a
    // parent's components before those of its children.
    for (const Transform* child : transform_->children_) child->object_->DeriveState(changed);
}

// Gives the object itself if the kind fits it, otherwise its first matching component, or null.
Tracked* detail::ObjectOrComponent(Tracked& sceneObject, const Kind& kind) {
    return kind.isInstance(sceneObject) ? &sceneObject : dynamic_cast<SceneObject&>(sceneObject).Get(kind).Get();
}
