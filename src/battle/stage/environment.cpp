/*
 * Finds the light anew at each call, so no handle outlives a change of scene.
 */
#include "battle/stage/environment.h"

#include "engine/render/light.h"
#include "engine/scene/scene_object.h"

void EnvirmentManager::SetActive(bool active) {
    const Handle<SceneObject> holder = SceneObject::Find("MainLight");
    if (const Handle<Light> light = holder ? holder->Get<Light>() : nullptr) light->SetEnabled(active);
}
