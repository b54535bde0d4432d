#pragma once

#include <unordered_map>

#include "ai/astar/astar_grid.h"

class Material;

/// The map that the scripts describe, and for each enemy its own grid, its moving obstacles and the
/// result of its last search. The searches themselves run in the enemies' `AStar` components.
class AStarManager final : public Counted {
public:
    static const Ref<AStarManager>& Instance();

    // The map.

    /// `x` by `y` world units with `proporty` cells to the unit; `obstacle` holds X, Y pairs.
    void IniteAStarMapData(int x, int y, const std::vector<int>& obstacle, int proporty);
    bool HasMap() const { return mapProporty > 0 && mapSizeX > 0 && mapSizeY > 0; }
    Ref<AStarGrid> SetMapSize(int width, int height);
    /// Blocks the fixed obstacles; those outside the grid are skipped.
    Ref<AStarGrid> SetAllObstacle(Ref<AStarGrid> map);
    const ListRef<Vec3>& GetObstaclePosArr() const { return obstaclePosArr; }

    // One enemy.

    /// Makes the enemy's grid. None, with nothing changed, while it still has one or there is no map.
    Ref<AStarData> SetAStarData(Handle<SceneObject> ai, Vec3 targetPos, AStarPath dynamicObstacleList);
    /// Moves the end to the free cell number `id` around the target, if there is one, and blocks the old end.
    void SelectEndPoint(Handle<SceneObject> ai, Vec3 targetPos, Ref<AStarData> data, int id);
    Ref<AStarData> GetAStarData(Handle<SceneObject> ai) { return Of(ai).grid; }
    void ReSetAStarData(Handle<SceneObject> ai) { Of(ai).grid = nullptr; }

    void SendAStarPosToBTree(Handle<SceneObject> ai, AStarPath transformList) { Of(ai).result = transformList; }
    AStarPath GetAStarMoveList(Handle<SceneObject> ai) { return Of(ai).result; }

    /// The stack is shared, so it shrinks as its owner walks on.
    void SetDynamicObstacle(Handle<SceneObject> ai, AStarPath ObstacleList) { Of(ai).obstacles = ObstacleList; }
    void SetDynamicObstacleSigle(Handle<SceneObject> ai, Ref<AStarPoint> Obstacle);
    AStarPath GetDynamiceObstacle(Handle<SceneObject> ai) { return Of(ai).obstacles; }
    void RemoveDynamiceObstacle(Handle<SceneObject> ai) { Of(ai).obstacles = nullptr; }

    int enemyCount() const { return static_cast<int>(enemies_.size()); }

    // Costs.

    /// Not simply the lowest F: a later cell wins only if it also lies farther from the start. Null for no cells.
    static AStarCell* FindMinFPoint(std::span<AStarCell* const> list, const AStarData& data);
    float CaulateAStarG(const AStarCell& surroundP, const AStarCell& p) const;
    void CaculateAStarF(AStarCell& p, const AStarCell& end) const;

    // The debug map, which only scripts use. These are in debug_map.cpp.

    void NoteAICurPoint(Handle<SceneObject> ai, Ref<AStarPoint> point);
    /// By array indices; the others take cell coordinates.
    void SetObstacle(int x, int y);
    void SetStarAndEndPoint(int sx, int sy, int ex, int ey);
    void SetStartPoint(int sx, int sy);
    void SetEndPoint(int ex, int ey);
    void CreateAStarMap() {}
    void CreateCubes();
    Ref<AStarPoint> FindMaxToStartPoint(ListRef<Ref<AStarPoint>> list) const;
    void ChangePathCubeColor(const AStarCell& p, Color color) const;
    void ShowFindPath(const AStarCell& P) const;
    /// Outside a real game, names the cell's cube after its costs.
    void Label(const AStarCell& p) const;

    bool isRealGameState = true;
    bool isShowCubePath = true;
    Ref<AStarPoint> startPoint;
    Ref<AStarPoint> endPoint;
    Ref<Material> defaultMaterial;
    /// In cells.
    int mapSizeX = 11;
    int mapSizeY = 17;
    /// Cells to the world unit.
    int mapProporty = 0;
    std::vector<float> obstaclePosList;
    Ref<AStarGrid> aStarMap;
    // Of the grid that was built last.
    int Width = 0;
    int Height = 0;
    int offsetX = 0;
    int offsetY = 0;

private:
    struct Enemy {
        Ref<AStarData> grid;
        AStarPath result;
        AStarPath obstacles;
        Ref<AStarPoint> notedPoint;
    };

    /// Throws for a missing enemy. Each new entry clears out those of destroyed enemies.
    Enemy& Of(Handle<SceneObject> ai);
    Ref<AStarPoint> UnblockedDebugPoint(int x, int y);
    Color DefaultColor() const;

    std::unordered_map<Handle<SceneObject>, Enemy> enemies_;
    std::vector<Ref<AStarPoint>> endPointStayList;
    ListRef<Vec3> obstaclePosArr = MakeList<Vec3>();
    bool collectObstacle = false;
};
