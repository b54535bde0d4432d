/*
 * Works out positions and bounds from the stage's size and objects, all kept in the one MapManager
 * service. The scripts must set the map's size before they ask for a random position, the map size
 * or the block points, and `stageObj` before the birth position.
 */
#include "battle/stage/map_manager.h"

#include "battle/global_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layer_names.h"

Vec3 MapManager::GetBirthPos() {
    const Handle<SceneObject> stage = Service<MapManager>().stageObj;
    const Handle<Transform> start = stage ? stage->transform()->Find("StartPos") : nullptr;
    // Without a stage or its "StartPos" the result is the origin.
    return {0, 0, start ? start->position().z : 0};
}

Vec3 MapManager::GetRandomPos() {
    const MapManager& self = Service<MapManager>();
    // A map of 20 by 30 gives x from -10 to 10 and z from -15 to 15; `mapScaleInZ` plays no part
    // here.
    const Vec2 half = Vec2(self.mapSizeX, self.mapSizeY) / 2.0f;
    return {Random::Range(-half.x, half.x), 0, Random::Range(-half.y, half.y)};
}

Vec3 MapManager::GetMapSize() {
    const MapManager& self = Service<MapManager>();
    return Vec3(self.mapSizeX, 0, self.mapScaleInZ * static_cast<float>(self.mapSizeY));
}

void MapManager::SetMapData(ListRef<Vec3> posArr) {
    constexpr float kHeight = 10;
    const int columns = CheckedBurst(Service<MapManager>().mapSizeX, "columns");
    const int rows = CheckedBurst(Service<MapManager>().mapSizeY, "rows");
    const LayerMask BLOCK_LAYER = LayerMask::Of(LayerNames::Number("Block"));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Centres the cells on the origin: 4 columns give x of -1.5, -0.5, 0.5 and 1.5, and 3
            // rows give z of 1, 0 and -1. Dividing by 2.0 keeps the halves that integer division
            // would drop.
            const Vec3 above(column - (columns - 1) / 2.0, kHeight, (rows - 1) / 2.0 - row);
            // The ray ends at height 0. The point added is its start at height 10, not the place
            // where it hit.
            if (Physics::Raycast(above, -kUp, kHeight, BLOCK_LAYER)) posArr->Add(above);
        }
    }
}

void MapManager::InitConers(int mapWith, int mapHeight) {
    // Whole-number halves: a width of 15 puts the corners at x = -7 and 7.
    const Vec3 half(mapWith / 2, 0, mapHeight / 2);
    std::vector<Handle<Transform>>& corners = Service<MapManager>().mapCornersArr;
    corners.clear();
    for (const Vec3& side : {Vec3(-1, 0, 1), Vec3(1, 0, 1), Vec3(-1, 0, -1), Vec3(1, 0, -1)}) {
        const Handle<SceneObject> marker = SceneObject::NewPersistent("MapCorner");
        marker->SetActive(false);
        marker->transform()->SetPosition(half * side);
        corners.push_back(marker->transform());
    }
}

void MapManager::UpdateBB(const std::string& map_src_name) {
    Bounds& bounds = Service<MapManager>().stageBB;
    // Cleared first, so that each early return below leaves a stage without bounds, not with the
    // size of the one before.
    bounds.size = kZero;
    const Handle<SceneObject> map = SceneObject::Find("map");
    if (!map) return Log::Error("为找到 map 地图对象");
    const Handle<Transform> holder = map->transform()->Find("BB");
    if (!holder) return Log::Error("地图：{} 中，没有找到 BB 对象", map_src_name);
    const Handle<BoxCollider> box = holder->sceneObject()->Get<BoxCollider>();
    if (!box) return Log::Error("地图：{} 的 BB 对象中，没有找到 BB 组件", map_src_name);

    // A box of size (20, 30, 5) becomes (20, 5, 30). It is read before its object is destroyed, so
    // a second call needs a newly made map.
    bounds = {box->center(), {box->size().x, box->size().z, box->size().y}};
    holder->sceneObject()->Destroy();
}
