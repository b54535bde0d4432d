#pragma once

#include "engine/base/source.h"
#include "engine/scene/scene_object.h"

// docs/content.md gives the file format. A file that is refused leaves nothing behind.

/// Builds a template from one object's description. Its maker destroys it when it is no longer needed.
Handle<SceneObject> LoadTemplate(const Source& source);

/// Builds the objects of a scene file, {"objects": [...]}, and then wakes them. As templates, which
/// hear no moments, they only serve to check the file.
std::vector<Handle<SceneObject>> LoadSceneObjects(const Source& source, bool asTemplates = false);

/// An empty template, or a part of one, for code that builds templates itself.
Handle<SceneObject> NewTemplate(std::string name, Handle<Transform> parent = nullptr);

/// Copies a template or an object of the scene, with its descendants and under the same name, into the
/// scene. The copy keeps its local placement, and its components wake only when it is whole.
Handle<SceneObject> Instantiate(Handle<SceneObject> original, Handle<Transform> parent = nullptr);
/// The same, placed in the world before it wakes.
Handle<SceneObject> Instantiate(Handle<SceneObject> original, Vec3 position, Quat rotation,
                                Handle<Transform> parent = nullptr);
