#pragma once

#include "engine/assets/formats.h"

/// A picture as its texture and a sprite of all of it.
FileContent DecodePicture(const AssetFile& file);
/// A glTF model as a template of its nodes, with its meshes, materials and animation clips.
FileContent DecodeModel(const AssetFile& file);

/// Makes this folder's components, assets and file formats known.
void RegisterRenderKinds();
