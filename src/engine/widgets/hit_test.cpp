/*
 * Finds the frontmost widget at a screen point by going through the drawing order backward. A
 * debug button there ends the search with no hit; otherwise the canvases are tried from the last
 * drawn to the first. Within a canvas, Probe walks the tree depth first, and the first graphic
 * that contains the point wins.
 */
#include "engine/widgets/hit_test.h"

#include "engine/input/pointer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/debug_gui.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/running.h"
#include "engine/widgets/screen_points.h"

namespace {

struct Probe {
    /// Later graphics are drawn over earlier ones, so the walk runs backward.
    Handle<SceneObject> Frontmost(SceneObject& object) const {
        // Tested before the children, so one refusing filter rules out the whole branch below it.
        if (!canvas.Includes(object) || !PassesFilters(object)) return nullptr;
        const Transform& node = *object.transform();
        for (int i = node.childCount() - 1; i >= 0; --i) {
            if (const Handle<SceneObject> found = Frontmost(*node.GetChild(i)->sceneObject())) return found;
        }
        // The object's own graphic comes after its children, which are drawn over it.
        const Graphic* graphic = GetRunning<Graphic>(object);
        const Handle<RectTransform> rect = graphic && graphic->raycastTarget ? object.rectTransform() : nullptr;
        return rect && ContainsScreenPoint(rect, point, camera) ? &object : nullptr;
    }

    bool PassesFilters(const SceneObject& object) const {
        bool passes = true;
        ForEachRunning<RaycastFilter>(
            object, [&](RaycastFilter& filter) { passes = passes && filter.IsRaycastLocationValid(point, camera); });
        return passes;
    }

    const Canvas& canvas;
    Handle<Camera> camera;
    Vec2 point;
};

}  // namespace

WidgetHit WidgetAt(Vec2 screenPoint) {
    if (DebugGui::HasButtonAt(screenPoint)) return {};
    const std::vector<Handle<Canvas>> canvases = Canvas::InDrawingOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const Probe probe{**canvas, (*canvas)->camera(), screenPoint};
        SceneObject& top = *probe.canvas.sceneObject();
        // Such a canvas is passed over and does not block those behind it. Having no camera is
        // allowed; only a camera that is switched off rules a canvas out.
        if (!GetRunning<Raycaster>(top) || (probe.camera && !probe.camera->isActiveAndEnabled())) continue;
        if (const Handle<SceneObject> object = probe.Frontmost(top)) return {object, probe.camera};
    }
    return {};
}
