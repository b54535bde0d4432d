/*
 * Keeps the map's description and one record per enemy, and supplies the costs that a search runs
 * on. IniteAStarMapData has to come first, since without a map SetAStarData builds nothing.
 * SetAStarData then makes a separate grid for the enemy, blocks the obstacles and places both
 * ends; the search's result later lands in the same record.
 */
#include "ai/astar/astar_manager.h"

#include "engine/base/log.h"

namespace {

struct TheManager {
    Ref<AStarManager> instance = MakeRef<AStarManager>();
};

// The cell that holds the position is itself never chosen, only a free neighbour. With none free
// it falls back to the array's corner, which may be blocked.
AStarCell& FreeCellBeside(AStarGrid& grid, Vec3 position) {
    const AStarCell& own = grid.Holding(position);
    const AStarGrid::Neighbours free = grid.FreeAround(own.X, own.Y);
    const auto nearest = std::ranges::min_element(free, {}, [&](AStarCell* c) { return Distance(c->V, position); });
    return nearest == free.end() ? grid.AtIndex(0, 0) : **nearest;
}

}  // namespace

const Ref<AStarManager>& AStarManager::Instance() { return Service<TheManager>().instance; }

AStarManager::Enemy& AStarManager::Of(Handle<SceneObject> ai) {
    // Getters come through here too, so merely asking about an enemy adds an entry for it.
    if (!enemies_.contains(&*ai)) std::erase_if(enemies_, [](const auto& entry) { return !entry.first; });
    return enemies_[ai];
}

void AStarManager::IniteAStarMapData(int x, int y, const std::vector<int>& obstacle, int proporty) {
    mapProporty = proporty;
    mapSizeX = ToInt(double(x) * proporty);
    mapSizeY = ToInt(double(y) * proporty);
    obstaclePosList.assign(obstacle.begin(), obstacle.end());
    if (obstacle.size() % 2 == 0) return;
    Log::Info("A星传入障碍物列表长度有误！");
    // An odd list such as [3, 4, 5] becomes [3, 4, 0], and SetAllObstacle reads just the pair 3,
    // 4.
    obstaclePosList.back() = 0;
}

Ref<AStarGrid> AStarManager::SetMapSize(int width, int height) {
    // Built first, as a bad size throws here and leaves the fields below unchanged.
    auto grid = MakeRef<AStarGrid>(width, height, mapProporty);
    Width = width;
    Height = height;
    offsetX = grid->offsetX();
    offsetY = grid->offsetY();
    return grid;
}

Ref<AStarGrid> AStarManager::SetAllObstacle(Ref<AStarGrid> map) {
    for (size_t i = 0; i + 1 < obstaclePosList.size(); i += 2) {
        AStarCell* cell = map->Find(ToInt(obstaclePosList[i]), ToInt(obstaclePosList[i + 1]));
        if (!cell) continue;
        cell->isObstacle = true;
        // Collected on the first pass only, or each further enemy's grid would add the same places
        // again.
        if (!collectObstacle) obstaclePosArr->Add(cell->V);
    }
    collectObstacle = true;
    return map;
}

Ref<AStarData> AStarManager::SetAStarData(Handle<SceneObject> ai, Vec3 targetPos, AStarPath dynamicObstacleList) {
    if (GetAStarData(ai) || !HasMap()) return nullptr;
    const auto data = MakeRef<AStarData>();
    AStarGrid& grid = *(data->aStarMap = SetAllObstacle(SetMapSize(mapSizeX, mapSizeY)));
    if (dynamicObstacleList) {
        for (const Ref<AStarPoint>& point : dynamicObstacleList->items) {
            if (AStarCell* cell = point ? grid.Find(point->cell.X, point->cell.Y) : nullptr) cell->isObstacle = true;
        }
    }
    // Obstacles must be in place by now, since the start is picked among the unblocked neighbours.
    data->SetStartPoint(FreeCellBeside(grid, ai->transform()->position()));
    data->SetEndPoint(grid.Holding(targetPos));
    // FreeAround leaves out blocked cells, so a target on an obstacle could never be reached.
    data->GetStartPoint().isObstacle = data->GetEndPoint().isObstacle = false;
    return Of(ai).grid = data;
}

void AStarManager::SelectEndPoint(Handle<SceneObject> ai, Vec3 targetPos, Ref<AStarData> data, int id) {
    if (!ai || !data) return;
    const AStarCell& target = data->aStarMap->Holding(targetPos);
    const AStarGrid::Neighbours free = data->aStarMap->FreeAround(target.X, target.Y);
    // The id counts free cells only: with the upper cell blocked, 0 means the lower one.
    if (id < 0 || id >= free.count) return;
    data->GetEndPoint().isEndPoint = false;
    data->GetEndPoint().isObstacle = true;
    data->SetEndPoint(*free.cells[id]);
    Of(ai).grid = data;
}

void AStarManager::SetDynamicObstacleSigle(Handle<SceneObject> ai, Ref<AStarPoint> Obstacle) {
    AStarPath& obstacles = Of(ai).obstacles;
    if (!obstacles) obstacles = MakeList<Ref<AStarPoint>>();
    obstacles->Add(std::move(Obstacle));
}

AStarCell* AStarManager::FindMinFPoint(std::span<AStarCell* const> list, const AStarData& data) {
    const Vec3 start = data.GetStartPoint().V;
    AStarCell* pick = nullptr;
    // With F and distance (5, 1), (4, 1), (3, 2) in list order, the second loses for being no
    // farther, and the third is picked.
    for (AStarCell* cell : list) {
        if (!pick || (cell->F < pick->F && Distance(cell->V, start) > Distance(pick->V, start))) pick = cell;
    }
    return pick;
}

float AStarManager::CaulateAStarG(const AStarCell& surroundP, const AStarCell& p) const {
    const bool diagonal = surroundP.X != p.X && surroundP.Y != p.Y;
    // With 2 cells to the unit, a straight step costs 0.5 and a diagonal one 0.705.
    return p.G + (diagonal ? 1.41f : 1) / static_cast<float>(std::max(mapProporty, 1));
}

void AStarManager::CaculateAStarF(AStarCell& p, const AStarCell& end) const {
    p.HX = std::abs(static_cast<float>(p.X) - static_cast<float>(end.X));
    p.HY = std::abs(static_cast<float>(p.Y) - static_cast<float>(end.Y));
    // From (1, 2) to (4, -2), H is 3 + 4 = 7.
    p.H = p.HX + p.HY;
    p.G = p.LastParent() ? CaulateAStarG(p, *p.LastParent()) : 0;
    p.F = p.H + p.G;
    p.isCaculate = true;
    Label(p);
}
