#pragma once

#include <optional>
#include <string>

#include "engine/scene/scene_object.h"

/// Parks copies of templates, by the template's name, and hands them out again, oldest first.
namespace ObjectPoolManager {

/// A parked copy or a new one; switched off, it waits far away. A missing template is logged and gives none.
Handle<SceneObject> GetObject(Handle<SceneObject> original, bool active);
/// Loads the template by name. The copy is always switched on. An empty name is logged and gives none.
Handle<SceneObject> GetObject(const std::optional<std::string>& res, bool active);
/// A new copy under the object "poolRoot".
Handle<SceneObject> CreateObject(Handle<SceneObject> original);

/// Switches the object off and parks it; destroys it when its name has no queue. Does nothing for a
/// missing object, or one that is parked already.
void CollectObject(Handle<SceneObject> obj);
/// Waits in scaled time, so a pause keeps the object where it is.
void DelayCollectObject(Handle<SceneObject> obj, Seconds time);
/// Takes and returns a copy `count` times, which leaves at least one parked and turns the queue
/// `count` times; it costs passes for the parked copies only, however great `count` is.
void PrewamObject(Handle<SceneObject> original, int count);

/// Destroys "poolRoot" with everything under it, and forgets every queue.
void Clear();
/// Destroys the parked copies of one name.
void ClearKey(const std::string& key);

int ParkedCount(const std::string& key);

}  // namespace ObjectPoolManager
