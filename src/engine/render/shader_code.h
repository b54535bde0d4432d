#pragma once

#include "engine/render/material.h"

/// The GLSL that the engine brings along.
namespace ShaderCode {

/// Where the vertex code finds each of its inputs. The matrix takes four places.
enum Attribute : unsigned { kPosition, kNormal, kColor, kUv, kUv2, kTint, kModel };

Ref<Shader> MakeBuiltin(BuiltinShader which);
/// Shades from the colour "_Horizon" to "_Zenith" by the direction in the mesh's normals, behind everything.
Ref<Shader> MakeSkybox();

/// A shader's code with the declarations that every shader may rely on. Drawing may be by software,
/// so the number of additional lights is compiled in.
std::string Vertex(const Shader& shader);
std::string Fragment(const Shader& shader, int additionalLights);

}  // namespace ShaderCode
