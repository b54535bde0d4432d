#pragma once

#include "engine/scene/scene_object.h"

/// Places the effects of hits.
namespace SkillEffectManager {

/// A pooled copy, shown at `pos`. None without a template, and when the same effect was placed less
/// than 0.8 units away less than 0.1 s ago.
Handle<SceneObject> PlantEffectInScene(Handle<SceneObject> eff, Vec3 pos);
void CollectObject(Handle<SceneObject> eff);
Routine DelayCollectObject(Handle<SceneObject> obj, Seconds time);
/// Forgets where effects were placed.
void Clear();

}  // namespace SkillEffectManager

/// A mark that effect templates may carry.
class PEDestoryTimed final : public Component {};
