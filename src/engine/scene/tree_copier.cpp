/*
 * Duplicates a tree of scene objects in two passes. `CopyShape` makes the objects with bare
 * components and notes which twin stands for which original; then each component's kind copies the
 * fields with that finished map at hand. The new tree joins its parent after both, and `Wake`
 * comes last, so a caller can still place the copy first.
 */
#include "engine/scene/tree_copier.h"

#include "engine/scene/templates.h"

SceneObject& TreeCopier::Copy(const SceneObject& original, Transform* parent, bool asTemplate) {
    // The copy joins its parent last, because that parent may lie inside the original.
    TreeCopier copier(asTemplate);
    SceneObject& copy = copier.CopyShape(original, nullptr);
    try {
        for (const auto& [to, from] : copier.components_) {
            to->kind().Copy(static_cast<Object*>(to), static_cast<const Object*>(from), copier.copies_);
        }
        // Checked while the copy is still a root of its own, so a refusal leaves the parent
        // untouched.
        if (parent) copy.transform_->CheckNewParent(*parent);
    } catch (const std::exception&) {
        copy.Destroy();
        throw;
    }
    if (parent) copy.transform_->Attach(parent);
    return copy;
}

Handle<SceneObject> TreeCopier::Wake(SceneObject& copy) {
    copy.RefreshState();
    return &copy;
}

SceneObject& TreeCopier::CopyShape(const SceneObject& original, Transform* parent) {
    SceneObject& copy = SceneObject::Make(original.name, bool(original.rectTransform()), asTemplate_, parent);
    copy.tag = original.tag;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_->CopyPlacement(*original.transform_);
    copies_[&original] = &copy;
    copies_[original.transform_] = copy.transform_;

    original.ForEach<Component>([&](const Component& component) {
        // `Make` has already given the copy a transform, and `CopyPlacement` has filled it.
        if (&component == original.transform_) return;
        Component& twin = copy.Attach(component.kind());
        twin.SetEnabled(component.enabled());
        copies_[&component] = &twin;
        components_.emplace_back(&twin, &component);
    });
    for (const Transform* child : original.transform_->children_) {
        const SceneObject& object = *child->sceneObject();
        // A child already asked to go is left out with its whole subtree.
        if (!object.destroyRequested_) CopyShape(object, copy.transform_);
    }
    return copy;
}

Handle<SceneObject> Instantiate(Handle<SceneObject> original, Handle<Transform> parent) {
    return TreeCopier::Wake(TreeCopier::Copy(*original, parent.Get(), false));
}

Handle<SceneObject> Instantiate(Handle<SceneObject> original, Vec3 position, Quat rotation, Handle<Transform> parent) {
    SceneObject& copy = TreeCopier::Copy(*original, parent.Get(), false);
    // Both are world values, so they are set after the parent is joined, and before the copy
    // wakes.
    copy.transform()->SetPosition(position);
    copy.transform()->SetRotation(rotation);
    return TreeCopier::Wake(copy);
}
