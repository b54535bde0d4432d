/*
 * Turns a mouse press into a ray from the main camera and hands the map cube it hits to the
 * manager as the new start or end.
 */
#include "ai/astar/debug_map_editor.h"

#include "ai/astar/astar_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

void AStarReSetStartPoin::Update() {
    // A left press wins if both buttons go down in one frame.
    const bool setsStart = Input::PointerWentDown();
    if (!setsStart && !Input::PointerWentDown(PointerButton::Right)) return;

    const Handle<Camera> camera = Camera::Main();
    const Vec3 from = camera->ScreenToWorldPoint({Input::PointerPosition(), camera->nearClipPlane});
    const Vec3 to = camera->ScreenToWorldPoint({Input::PointerPosition(), camera->farClipPlane});
    const std::optional<RaycastHit> hit = Physics::Raycast(from, to - from, Distance(from, to), LayerMask::All());
    if (!hit || hit->collider->sceneObject()->tag != kCubeTag) return;

    // A map cube stands at its cell's X and Y, the latter on z; rounding removes float error.
    const Vec3 cell = hit->collider->transform()->position();
    const auto set = setsStart ? &AStarManager::SetStartPoint : &AStarManager::SetEndPoint;
    std::invoke(set, *AStarManager::Instance(), RoundToInt(cell.x), RoundToInt(cell.z));
}
