#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace FractureObject {

/// Places the template "explodeManager" unless the scene has a fracture manager, or destroys that manager.
void SetActive(bool active);

}  // namespace FractureObject

/// The battle's share of the scripts' toolbox.
namespace Util {

/// Ends the battle, and then loads the scene of that build index; one that does not exist throws.
void ChangeScene(int index);

// Both shatter what stands near `pos`, unless `GlobalManager::MeshBroken` is off.
void BrokenMesh(Handle<SceneObject> obj, Vec3 pos, float force, int fragNums);
/// Into a few large pieces. The objects keep the fracture manager's tag.
void BrokenMeshes(const std::vector<Handle<SceneObject>>& objs, Vec3 pos, float force);

void UpdateBattleBloodUI(float percent);
Handle<SceneObject> GetMonsterObj(const std::string& name);
ListRef<Handle<SceneObject>> GetMonstersByChapter(int chapterId);
void OpenEndlessView();

}  // namespace Util
