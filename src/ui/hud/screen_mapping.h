#pragma once

#include "engine/scene/rect_transform.h"

/// A screen point in the local space of a widget, as the interface's camera sees it.
Vec2 ScreenToWidget(Vec2 screenPoint, Handle<RectTransform> widget);

/// The same for the screen point at which the main camera shows a point of the world.
Vec2 WorldToWidget(Vec3 world, Handle<RectTransform> widget);
