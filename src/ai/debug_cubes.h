#pragma once

#include "engine/base/color.h"
#include "engine/scene/scene_object.h"

/// The cubes with which the path finders show their work.
namespace DebugCubes {

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kCyan{0, 1, 1};
constexpr Color kYellow{1, 0.92f, 0.016f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f};

Handle<SceneObject> Make(Vec3 position, Color color, float scale = 1, Handle<Transform> parent = nullptr);
/// Nothing happens for a missing cube.
void Paint(Handle<SceneObject> cube, Color color);

// Shapes for one frame: those drawn before a frame's layout show in that frame and are gone in the
// next, unless they are drawn again. They are objects named "Gizmo", which later frames use again.
void DrawCube(Vec3 center, float size, Color color);
void DrawLine(Vec3 from, Vec3 to, Color color);

}  // namespace DebugCubes
