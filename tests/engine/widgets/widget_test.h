/*
 * Gives widget tests a running scene with one canvas, onto which they put objects written as JSON
 * templates. The helpers that add something also step a frame, so the new objects have been
 * through an update before a test looks at them.
 */
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "engine/widgets/canvas.h"
#include "support/game_test.h"
#include "support/test_user.h"

/// An overlay canvas "ui" whose units are pixels, with a dispatcher.
class WidgetTest : public GameTest {
protected:
    static constexpr Vec2 kMiddle{375, 667};

    // Members are initialised before this body runs, so the first step already includes the
    // canvas.
    WidgetTest() { Step(); }

    /// Shows a template below the canvas.
    Handle<SceneObject> Show(const std::string& json, Handle<SceneObject> parent = nullptr) {
        const Handle<SceneObject> shown = Instantiate(Template(json), (parent ? parent : ui)->transform());
        Step();
        return shown;
    }

    /// An image with further components, given as they stand in a list.
    Handle<SceneObject> ShowBox(std::string_view name, Vec2 at, Vec2 size, std::string_view components = "",
                                Handle<SceneObject> parent = nullptr) {
        // The comma is added only when there are further components, so callers pass bare JSON
        // objects without a leading one.
        return Show(fmt::format(R"({{"name": "{}", "rect": {{"anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}},
                                    "components": [{{"kind": "Image"}}{}{}]}})",
                                name, at.x, at.y, size.x, size.y, components.empty() ? "" : ",", components),
                    parent);
    }

    Handle<Camera> UseCamera(bool orthographic) {
        const Handle<Camera> camera = SceneObject::New("camera")->Add<Camera>();
        camera->orthographic = orthographic;
        // Away from the origin and turned, the camera makes screen and world coordinates differ.
        camera->transform()->SetPosition({3, 4, -20});
        camera->transform()->SetEulerAngles({20, 30, 0});
        ui->Get<Canvas>()->worldCamera = camera;
        Step();
        return camera;
    }

    Handle<SceneObject> ui = Instantiate(Template(R"({"name": "ui", "rect": {}, "components": [
        {"kind": "Canvas"}, {"kind": "CanvasScaler"}, {"kind": "Raycaster"}, {"kind": "PointerDispatcher"}]})"));
    TestUser user{*this};
};
