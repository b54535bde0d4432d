/*
 * Redraws the canvas around a group when its alpha changes, and limits hits to the clip's bounds
 * on the screen.
 */
#include "engine/widgets/groups.h"

#include "engine/widgets/screen_points.h"

void FadeGroup::Describe(Description<FadeGroup>& d) {
    d.Field("alpha", &FadeGroup::alpha_).Field("blocksRaycasts", &FadeGroup::blocksRaycasts);
}

void FadeGroup::SetAlpha(float alpha) {
    if (std::exchange(alpha_, alpha) != alpha) Canvas::RedrawAround(*transform());
}

bool ClipRect::IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) {
    const Handle<RectTransform> own = sceneObject()->rectTransform();
    // Without a rectangle nothing is clipped.
    return !own || ScreenBounds(own, camera).Contains(screenPoint);
}
