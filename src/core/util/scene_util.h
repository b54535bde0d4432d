#pragma once

#include "engine/animation/animation.h"
#include "engine/scene/scene_object.h"

namespace Util {

inline void SetActive(Handle<SceneObject> go, bool value) { go->SetActive(value); }

/// The first descendant of that name, depth first. None when there is none, or `t` is missing.
Handle<Transform> FindChildRecursion(Handle<Transform> t, std::string_view name);
/// Every descendant of that name, in the same order.
std::vector<Handle<Transform>> FindChildsRecursion(Handle<Transform> t, std::string_view name);

/// With `isReserve`, backwards from the clip's end.
void AnimationPlay(Handle<Animation> ani, std::string_view name, float speed, bool isReserve);

void DoMove(Handle<Transform> tra, Vec3 pos, Seconds time);
/// Starts the tween, and ends when its time is over.
Routine DoScale(Handle<SceneObject> obj, float scale, Seconds time);

}  // namespace Util
