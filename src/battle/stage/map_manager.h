#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

/// The present stage, `Service<MapManager>()`. The scripts fill it in when a stage starts, and nothing resets it.
struct MapManager {
    /// On the centre line, at the depth of the stage's child "StartPos".
    static Vec3 GetBirthPos();
    static Vec3 GetRandomPos();
    static Vec3 GetMapSize();
    /// Appends a point high above each unit cell that holds a block, row by row from the far left.
    static void SetMapData(ListRef<Vec3> posArr);
    /// Makes four new corner markers.
    static void InitConers(int mapWith, int mapHeight);
    /// Takes `stageBB` from the box on "map/BB", with y and z exchanged, and destroys that object.
    static void UpdateBB(const std::string& map_src_name);

    Handle<SceneObject> stageObj;
    /// Of size zero when the stage has no bounds.
    Bounds stageBB;
    /// In chapter 0 the player cannot die.
    int chapter = 1;
    float mapScaleInZ = 1;
    /// The map is centred on the origin, and this long along x and along z.
    int mapSizeX = 0;
    int mapSizeY = 0;
    std::vector<Handle<Transform>> mapCornersArr{4};
};
