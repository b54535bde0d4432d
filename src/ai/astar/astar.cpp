/*
 * Searches an enemy's grid in a routine that OnEnable starts from a fresh open list. Expand marks
 * cells and records their parents, BuildPath follows those parents back from the target, and
 * Finish hands the manager the path, or null on failure.
 */
#include "ai/astar/astar.h"

#include "ai/astar/astar_manager.h"
#include "ai/debug_cubes.h"
#include "engine/scene/clock.h"

using enum AStarCell::Visit;

void AStar::OnEnable() {
    search_.Stop();
    openList.clear();
    pathList->Clear();
    isFinishFind = false;
    aStarData = AStarManager::Instance()->GetAStarData(sceneObject());
    if (!aStarData) {
        if (!AStarManager::Instance()->HasMap()) Finish(nullptr);
        return;
    }

    for (AStarCell& cell : aStarData->aStarMap->cells()) cell.visit = Unseen;
    targetPoint = &aStarData->GetEndPoint();
    starPoint = openList.emplace_back(&aStarData->GetStartPoint());
    // When start and target are the same cell this already opens the target, so the routine ends
    // at once with an empty path, not null.
    starPoint->visit = Open;
    Show(*targetPoint, DebugCubes::kCyan);
    Show(*starPoint, kBlack);
    search_ = StartRoutine(AStarUpdate());
}

void AStar::OnDisable() {
    if (!isShowSreachPath) return;
    for (const Handle<SceneObject> cube : std::exchange(listObj, {})) {
        if (cube) cube->Destroy();
    }
    search_.Stop();
}

void AStar::LateUpdate() {
    if (isFinishFind && Time::FrameCount() > finishFrame_) SetEnabled(false);
}

Routine AStar::AStarUpdate() {
    // Ends as soon as the target is seen, not when it is expanded, so the path need not be the
    // cheapest.
    while (targetPoint->visit != Open) {
        if (sreachTime > maxSreachTime || openList.empty()) co_return Finish(nullptr);
        co_await GameDelay(waitTime);
        sreachTime += Time::Delta();
        Expand(*AStarManager::FindMinFPoint(openList, *aStarData));
    }
    Finish(BuildPath() ? pathList : nullptr);
}

void AStar::Expand(AStarCell& cell) {
    const AStarManager& manager = *AStarManager::Instance();
    cell.isPath = true;
    cell.visit = Closed;
    std::erase(openList, &cell);
    Show(cell, DebugCubes::kGrey, 0.5f);

    for (AStarCell* next : aStarData->aStarMap->FreeAround(cell.X, cell.Y)) {
        if (next->visit == Unseen) {
            // The parent goes in before the costs, because G is computed from the last parent.
            next->AddParent(cell);
            manager.CaculateAStarF(*next, *targetPoint);
            next->visit = Open;
            openList.push_back(next);
        } else if (const float g = manager.CaulateAStarG(*next, cell); next->visit == Open && g < next->G) {
            next->SetParent(cell, g);
            manager.Label(*next);
        }
    }
}

bool AStar::BuildPath() {
    // A grid that was searched before keeps its old parents, which need not lead to this start.
    AStarGrid& grid = *aStarData->aStarMap;
    AStarCell* cell = targetPoint;
    // The target goes in first and the start is left out: start, A, B, target gives [target, B,
    // A], with the first step A on top. The step limit ends a loop among old parents.
    for (size_t steps = 0; cell && cell != starPoint && steps < grid.cells().size();
         ++steps, cell = cell->FirstParent()) {
        pathList->Add(grid.PointOf(*cell));
        if (cell->FirstParent()) AStarManager::Instance()->ShowFindPath(*cell->FirstParent());
    }
    return cell == starPoint;
}

void AStar::Finish(AStarPath result) {
    isFinishFind = true;
    finishFrame_ = Time::FrameCount();
    sreachTime = 0;
    AStarManager::Instance()->SendAStarPosToBTree(sceneObject(), std::move(result));
}

void AStar::Show(const AStarCell& cell, Color color, float scale) {
    if (isShowSreachPath) listObj.push_back(DebugCubes::Make(cell.V, color, scale));
}
