/*
 * Maps points into a widget's local space, giving (0, 0) when the screen point can't be mapped.
 * `WorldToWidget` needs a main camera, so callers check first.
 */
#include "ui/hud/screen_mapping.h"

#include "core/game_main.h"
#include "engine/render/camera.h"
#include "engine/widgets/screen_points.h"
#include "ui/views/ui_manager.h"

Vec2 ScreenToWidget(Vec2 screenPoint, Handle<RectTransform> widget) {
    return ScreenToLocalPoint(widget, screenPoint, UI::UIManager::uiCamera()).value_or(Vec2());
}

Vec2 WorldToWidget(Vec3 world, Handle<RectTransform> widget) {
    return ScreenToWidget(GameMain::mainCamera()->WorldToScreenPoint(world), widget);
}
