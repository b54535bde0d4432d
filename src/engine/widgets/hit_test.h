#pragma once

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

struct WidgetHit {
    Handle<SceneObject> object;
    /// That of the object's canvas.
    Handle<Camera> camera;
};

/// The frontmost graphic that takes the pointer at a screen point, as things stand now. Its object is
/// none when there is no such graphic.
WidgetHit WidgetAt(Vec2 screenPoint);
