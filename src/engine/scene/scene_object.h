#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/description.h"
#include "engine/scene/rect_transform.h"

/// A named thing in the scene: a transform and further components. The scene owns it.
///
/// A template is a scene object too, but outside the scene: it is never active in the hierarchy, no
/// search finds it and scene loads spare it. `Instantiate` copies it into the scene.
class SceneObject final : public Tracked {
public:
    /// An active object at the origin of `parent`, or of the world.
    static Handle<SceneObject> New(std::string name, Handle<Transform> parent = nullptr);
    /// The same with a `RectTransform`.
    static Handle<SceneObject> NewWidget(std::string name, Handle<Transform> parent = nullptr);
    /// A root that is kept across scene loads, as a static service makes for its driver.
    static Handle<SceneObject> NewPersistent(std::string name);

    // Searches give the oldest match among the active objects of the scene.
    /// By name, or by a path of names that begins at any object ("map/BB") or at a root ("/ui/mask").
    static Handle<SceneObject> Find(std::string_view path);
    static Handle<SceneObject> FindWithTag(std::string_view tag);
    template <class T>
    static Handle<T> FindComponent() {
        return static_cast<T*>(FindComponent(KindOf<T>()).Get());
    }
    static Handle<Component> FindComponent(const Kind& kind);

    Handle<Transform> transform() const { return transform_; }
    /// None unless the object is a widget.
    Handle<RectTransform> rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

    int layer() const { return layer_; }
    /// Any number is kept; one outside 0 to 31 is in no mask.
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// It and all its ancestors are switched on, and it is no template.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    /// Scene loads spare the object for as long as it is a root.
    void KeepAcrossScenes() { kept_ = true; }

    /// Destroys the object and its descendants at the end of the frame. Until then it is intact, but
    /// searches, routines and frame calls pass over it.
    void Destroy();
    bool doomed() const { return doomed_; }

    /// On an active object the new component has heard `Awake` and `OnEnable` when this returns.
    template <std::derived_from<Component> T>
    Handle<T> Add() {
        return static_cast<T*>(&*Add(KindOf<T>()));
    }
    Handle<Component> Add(const Kind& kind);

    /// The first component of that kind, or of one derived from it.
    template <class T>
    Handle<T> Get() const {
        for (const auto& component : components_) {
            if (T* match = Match<T>(*component)) return match;
        }
        return nullptr;
    }
    Handle<Component> Get(const Kind& kind) const;

    template <class T>
    Handle<T> GetOrAdd() {
        const Handle<T> present = Get<T>();
        return present ? present : Add<T>();
    }

    /// Looks at this object, then at its ancestors.
    template <class T>
    Handle<T> GetInParent() const {
        const Handle<T> own = Get<T>();
        return own || !transform_->parent_ ? own : transform_->parent_->object_->GetInParent<T>();
    }

    /// Looks at this object, then depth first at its descendants; at those that are switched off only on request.
    template <class T>
    Handle<T> GetInChildren(bool includeInactive = false) const {
        const std::vector<Handle<T>> all = GetAllInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    template <class T>
    std::vector<Handle<T>> GetAllInChildren(bool includeInactive = false) const {
        std::vector<Handle<T>> found;
        Collect(found, includeInactive);
        return found;
    }

    /// Calls `visit(T&)` for each component that is a `T`, which may also be an interface. The visit
    /// may add components and destroy things.
    template <class T, class Visit>
    void ForEach(Visit&& visit) const {
        for (size_t i = 0, count = components_.size(); i < count; ++i) {
            if (T* match = Match<T>(*components_[i])) visit(*match);
        }
    }

    std::string name;
    std::string tag;

private:
    friend class Transform;
    friend class TreeCopier;
    friend class TreeLoader;
    friend class World;

    SceneObject() = default;

    /// An object that is not active yet, whatever `activeSelf_` says, until `RefreshState`.
    static SceneObject& Make(std::string name, bool widget, bool isTemplate, Transform* parent);
    /// Adds a component that has heard nothing yet.
    Component& Attach(const Kind& kind);
    Component& Adopt(std::unique_ptr<Component> component, const Kind& kind);
    /// Derives activity and doom from the parent, for this subtree, and then sends the moments.
    void RefreshState();
    void DeriveState(std::vector<Component*>& changed);

    template <class T>
    static T* Match(Component& component) {
        return component.destroyRequested_ ? nullptr : dynamic_cast<T*>(&component);
    }

    template <class T>
    void Collect(std::vector<Handle<T>>& found, bool includeInactive) const {
        ForEach<T>([&](T& component) { found.push_back(&component); });
        for (const Transform* child : transform_->children_) {
            const SceneObject& object = *child->object_;
            if (!object.destroyRequested_ && (includeInactive || object.activeSelf_)) {
                object.Collect(found, includeInactive);
            }
        }
    }

    std::vector<std::unique_ptr<Component>> components_;  ///< The transform comes first.
    Transform* transform_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool kept_ = false;
    bool destroyRequested_ = false;
    bool doomed_ = false;
};
