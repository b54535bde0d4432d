#pragma once

#include <optional>

#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"

// Screen points are pixels from the bottom left. Without a camera, as for an overlay canvas, the
// world's x and y are the screen's.

Vec2 WorldToScreenPoint(Vec3 world, Handle<Camera> camera);
/// Where the line of sight meets the plane of `rect`, in its local space, inside it or not. None when
/// that plane is seen edge on.
std::optional<Vec2> ScreenToLocalPoint(Handle<RectTransform> rect, Vec2 screenPoint, Handle<Camera> camera);
bool ContainsScreenPoint(Handle<RectTransform> rect, Vec2 screenPoint, Handle<Camera> camera);
/// The least upright rectangle of the screen that holds `rect`.
Rect ScreenBounds(Handle<RectTransform> rect, Handle<Camera> camera);
