#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

/// Owns every scene object and sends the components their frame calls. Game code has no need of it.
class World {
public:
    /// Oldest first, templates included.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    SceneObject& Adopt(std::unique_ptr<SceneObject> object) { return *objects_.emplace_back(std::move(object)); }
    void Enlist(Component& component);
    void AwaitStart(Component& component);
    void Condemn(SceneObject& object) { condemnedObjects_.push_back(&object); }
    void Condemn(Component& component) { condemnedComponents_.push_back(&component); }

    void SendStart();
    void SendFixedUpdate() { Send(fixedUpdates_, Component::kFixedUpdate, &Component::FixedUpdate); }
    void SendUpdate() { Send(updates_, Component::kUpdate, &Component::Update); }
    void SendLateUpdate() { Send(lateUpdates_, Component::kLateUpdate, &Component::LateUpdate); }
    void SendFocus(bool focused);
    void SendPause(bool paused);
    void SendQuit();

    /// Dooms every root of the scene; with `everything` also the kept ones and the templates.
    void DoomRoots(bool everything);
    /// Sends the doomed their last moments. That may doom more, who are served too.
    void FinishDoomed();
    /// Frees what has been finished. No call into the scene may be running.
    void FreeFinished();

    /// Scratch space of `SceneObject::RefreshState`.
    std::vector<Component*> changedComponents;

private:
    void Send(std::vector<Component*>& list, uint8_t moment, void (Component::*call)());
    template <class Call>
    void SendToAll(Call call);
    void Finish(SceneObject& object);
    void Finish(Component& component);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> awaitingStart_;
    std::vector<Component*> starting_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<SceneObject*> condemnedObjects_;
    std::vector<Component*> condemnedComponents_;
};
