/*
 * Draws the A* map as cubes and lets its start, end and obstacles be changed by hand. CreateCubes
 * gives each cell a cube, and the other methods recolour or rename those cubes as points move.
 * They share their state through the cells: the obstacle, end and path flags and the cube's
 * handle.
 */
#include "ai/astar/astar_manager.h"
#include "ai/astar/debug_map_editor.h"
#include "ai/debug_cubes.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"

namespace {

std::string PlaceLabel(const AStarCell& cell) { return fmt::format("X：{0} Y:{1}", cell.X, cell.Y); }

}  // namespace

void AStarManager::NoteAICurPoint(Handle<SceneObject> ai, Ref<AStarPoint> point) {
    Of(ai).notedPoint = point;
    // Sizes 0 to 8 pass the test, so nine points get a white cube; later ones still replace
    // notedPoint but leave no mark.
    if (endPointStayList.size() > 8) return;
    DebugCubes::Make(point->cell.V, kWhite);
    endPointStayList.push_back(point);
}

// Takes plain grid indices, whereas the start and end setters take coordinates to which
// UnblockedDebugPoint adds the offsets.
void AStarManager::SetObstacle(int x, int y) {
    AStarCell& cell = aStarMap->AtIndex(x, y);
    cell.isObstacle = true;
    if (isShowCubePath) DebugCubes::Paint(cell.findPathCube, DebugCubes::kBlue);
}

// Opens the cell as a side effect, so a blocked cell chosen as start or end stops being an
// obstacle. With offsetX 10, x = -3 means column 7.
Ref<AStarPoint> AStarManager::UnblockedDebugPoint(int x, int y) {
    AStarCell& cell = aStarMap->AtIndex(x + offsetX, y + offsetY);
    cell.isObstacle = false;
    return aStarMap->PointOf(cell);
}

Color AStarManager::DefaultColor() const { return defaultMaterial ? defaultMaterial->color() : kWhite; }

void AStarManager::SetStarAndEndPoint(int sx, int sy, int ex, int ey) {
    startPoint = UnblockedDebugPoint(sx, sy);
    endPoint = UnblockedDebugPoint(ex, ey);
    endPoint->cell.isEndPoint = true;
}

void AStarManager::SetStartPoint(int sx, int sy) {
    const Ref<AStarPoint> old = std::exchange(startPoint, UnblockedDebugPoint(sx, sy));
    if (old) DebugCubes::Paint(old->cell.findPathCube, DefaultColor());
    for (AStarCell& cell : aStarMap->cells()) {
        if (cell.findPathCube) cell.findPathCube->name = PlaceLabel(cell);
        cell.ClearParents();
        const bool searched = cell.isPath && !cell.isEndPoint && !cell.isObstacle;
        if (searched && isShowCubePath) DebugCubes::Paint(cell.findPathCube, DefaultColor());
    }
}

void AStarManager::SetEndPoint(int ex, int ey) {
    // The old end is cleared before the new one is marked, so choosing the same cell again still
    // leaves it as the end.
    if (const Ref<AStarPoint> old = std::exchange(endPoint, UnblockedDebugPoint(ex, ey))) {
        old->cell.isEndPoint = false;
        DebugCubes::Paint(old->cell.findPathCube, DefaultColor());
    }
    endPoint->cell.isEndPoint = true;
    if (isShowCubePath) DebugCubes::Paint(endPoint->cell.findPathCube, DebugCubes::kRed);
}

void AStarManager::CreateCubes() {
    for (AStarCell& cell : aStarMap->cells()) {
        const bool isStart = startPoint && &startPoint->cell == &cell;
        const Color color = cell.isEndPoint ? DebugCubes::kRed : isStart ? DebugCubes::kGreen : DefaultColor();
        // Y lies on the world's z axis. AStarReSetStartPoin reads the cell back from this position
        // and knows the cube by the tag and collider added below.
        cell.findPathCube = DebugCubes::Make(Vec3(cell.X, 0, cell.Y), color);
        cell.findPathCube->name = PlaceLabel(cell);
        cell.findPathCube->tag = AStarReSetStartPoin::kCubeTag;
        cell.findPathCube->Add<BoxCollider>();
    }
}

// Picks the point with the largest score, the first of equals, or null for an empty list. With the
// start at (2, 3), a point at (5, 1) scores |3 - 1| + 5 - 2 = 5, and so does (-5, 1), as signs are
// dropped.
Ref<AStarPoint> AStarManager::FindMaxToStartPoint(ListRef<Ref<AStarPoint>> list) const {
    const auto reach = [&](const Ref<AStarPoint>& point) {
        // Widened first, because the absolute value of the smallest int does not fit an int.
        const auto size = [](int coordinate) { return std::abs(int64_t{coordinate}); };
        const AStarCell& start = startPoint->cell;
        return std::abs(size(start.Y) - size(point->cell.Y)) + size(point->cell.X) - size(start.X);
    };
    return list->Empty() ? nullptr : *std::ranges::max_element(list->items, {}, reach);
}

void AStarManager::ChangePathCubeColor(const AStarCell& p, Color color) const {
    if (!isRealGameState && isShowCubePath) DebugCubes::Paint(p.findPathCube, color);
}

void AStarManager::ShowFindPath(const AStarCell& P) const {
    if (isShowCubePath) ChangePathCubeColor(P, DebugCubes::kYellow);
}

void AStarManager::Label(const AStarCell& p) const {
    if (isRealGameState || !p.findPathCube) return;
    p.findPathCube->name =
        PlaceLabel(p) + "\n " + fmt::format("F:{0} H:{1} G:{2}  HX:{3}  HY:{4}", p.F, p.H, p.G, p.HX, p.HY);
    if (const AStarCell* first = p.FirstParent())
        p.findPathCube->name += fmt::format("父:  X:{0} T:{1}", first->X, first->Y);
}
