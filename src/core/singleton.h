#pragma once

#include <mutex>

#include "engine/scene/scene_object.h"

/// The base of a component `T` that exists once: found in the scene or made on demand, and kept
/// across scene loads. Once it has been destroyed there is none, for good.
template <class T>
class Singleton : public Component {
public:
    static Handle<T> Instance() {
        Statics& statics = Service<Statics>();
        if (statics._applicationIsQuiting) return nullptr;
        if (!statics._instance) statics._instance = SceneObject::FindComponent<T>();
        if (!statics._instance) statics._instance = SceneObject::New(KindOf<T>().name)->template Add<T>();
        statics._instance->sceneObject()->KeepAcrossScenes();
        return statics._instance;
    }

    /// Callers of one type take turns. The scene itself still belongs to the main thread.
    static Handle<T> InstanceThreadSafe() {
        if (Service<Statics>()._applicationIsQuiting) return nullptr;
        const std::lock_guard lock(Service<Statics>()._lock);
        return Instance();
    }

protected:
    void OnDestroy() override {
        Service<Statics>()._applicationIsQuiting = true;
        Service<Statics>()._instance = nullptr;
    }

private:
    struct Statics {
        Handle<T> _instance;
        std::recursive_mutex _lock;
        bool _applicationIsQuiting = false;
    };
};
