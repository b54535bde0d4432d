#pragma once

#include "battle/roles/role_control_base.h"

/// A battle script: a plain object that drives a pooled scene object.
class ScriptPoolBase : public Counted {
public:
    Handle<SceneObject> sceneObject() const { return sceneObject_; }
    virtual void SetSceneObject(Handle<SceneObject> object) {
        sceneObject_ = object;
        collected_ = false;
    }

    virtual void Init() {}
    virtual void Update() {}
    virtual void Clear() {}
    /// Called twice some steps before `Update`, to start loading what that will read: first the
    /// record itself, and then, nearer, what it refers to. It only reads.
    virtual void Prefetch(bool /*near*/) const {}

    /// Returns the scene object to its pool, once.
    void CollectSceneObject();
    /// The scene object is back in its pool and may serve another script by now, so it must be left alone.
    bool collected() const { return collected_; }

    Role owner;
    SkillRef skill;

private:
    Handle<SceneObject> sceneObject_;
    bool collected_ = false;
};
