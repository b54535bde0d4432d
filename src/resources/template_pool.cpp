/*
 * Keeps used template objects for reuse, by name. A pushed object is switched off and parked under
 * a shared inactive holder. A later load under the same name takes the live one parked last,
 * resets its transform and switches it on, or loads a new one when none is left.
 */
#include "resources/manager.h"

namespace Res::Manager {

namespace {

struct TemplatePool {
    Map<std::string, std::vector<Handle<SceneObject>>> pools;
    Handle<SceneObject> holder;
};

bool IsGone(Handle<SceneObject> object) { return !object || object->doomed(); }

Handle<SceneObject> TakeParked(const std::string& name) {
    std::vector<Handle<SceneObject>>* parked = Service<TemplatePool>().pools.Find(name);
    while (parked && !parked->empty()) {
        const Handle<SceneObject> object = parked->back();
        parked->pop_back();
        if (!IsGone(object)) return object;
    }
    return nullptr;
}

}  // namespace

Handle<SceneObject> LoadTemplateFromPool(const std::string& name, Handle<SceneObject> parent) {
    Handle<SceneObject> object = TakeParked(name);
    if (object) {
        // Without a parent the object still has to leave the inactive holder.
        object->transform()->SetParent(parent ? parent->transform() : nullptr);
    } else {
        object = LoadTemplate(name, parent);
        if (!object) return nullptr;
    }

    Transform& transform = *object->transform();
    if (const Handle<RectTransform> rect = object->rectTransform()) {
        rect->SetAnchoredPosition({});
    } else {
        transform.SetLocalPosition({});
    }
    transform.SetLocalEulerAngles({});
    transform.SetLocalScale(Vec3(1));
    object->SetActive(true);
    return object;
}

// The object must be live and not parked already, since each entry is handed out separately.
void PushTemplateToPool(const std::string& name, Handle<SceneObject> obj) {
    obj->SetActive(false);
    TemplatePool& pool = Service<TemplatePool>();
    if (IsGone(pool.holder)) {
        pool.holder = SceneObject::New("template_pool_go");
        pool.holder->SetActive(false);
    }
    obj->transform()->SetParent(pool.holder->transform());
    pool.pools[name].push_back(obj);
}

void ClearPool() {
    // The map is emptied first, so nothing that destroying sets off can take a parked object.
    const auto pools = std::exchange(Service<TemplatePool>().pools, {});
    for (const auto& [name, parked] : pools.entries()) {
        for (const Handle<SceneObject> object : parked) {
            if (object) object->Destroy();
        }
    }
}

int GetPoolCount(const std::string& name) {
    std::vector<Handle<SceneObject>>* parked = Service<TemplatePool>().pools.Find(name);
    if (!parked) return 0;
    // Swept first, so that the count covers only objects that a load could hand out.
    std::erase_if(*parked, IsGone);
    return static_cast<int>(parked->size());
}

}  // namespace Res::Manager
