/*
 * Plans one mover's path with A* on a grid of nodes. UpdateMap and UpdateDestination store the
 * request, and Plan searches with it until Stop. Search leaves costs and parent links in the
 * nodes, which generatePath follows back from the end to fill the two path lists.
 */
#include "ai/probe_grid/find_path.h"

#include "engine/base/log.h"

namespace {

int getDistanceNodes(const NodeItem& a, const NodeItem& b) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    // Diagonal steps cost 14 and straight ones 10, close to the ratio of their lengths. For dx 5
    // and dy 2 this is 14 * 2 + 10 * 3 = 58.
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

}  // namespace

void FindPath::StartAi(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes, Vec3 start,
                       Vec3 target) {
    UpdateMap(width, height, finder, std::move(nodes));
    UpdateDestination(start, target);
}

void FindPath::UpdateMap(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes) {
    _grid.InitMap(width, height, finder, std::move(nodes));
    _startMove = true;
}

void FindPath::UpdateDestination(Vec3 start, Vec3 target) {
    _curPos = start;
    _targetPos = target;
    _startMove = true;
}

void FindPath::Stop() {
    _startMove = false;
    _grid.Stop();
}

void FindPath::Plan() {
    if (_startMove) FindingPath(_curPos, _targetPos);
}

std::optional<Vec3> FindPath::getPosition(int index) const {
    return index >= 0 && index < std::ssize(_path) ? std::optional(_path[index]) : std::nullopt;
}

void FindPath::FindingPath(Vec3 from, Vec3 to) {
    NodeItem* start = _grid.getItem(from);
    if (!start) return;
    NodeItem* wanted = _grid.getItem(to);
    // A target off the grid falls back to the start, which, if free, is also the end and yields an
    // empty path.
    const NodeItem* end = FreeNodeNear(wanted ? *wanted : *start);
    if (!end) return Log::Warning("没有结束点，请检查寻路规则");
    // A failed search passes null, which empties the path.
    generatePath(*start, Search(*start, *end) ? end : nullptr);
}

NodeItem* FindPath::FreeNodeNear(NodeItem& node) {
    if (!node.isWall) return &node;
    _grid.getNeibourhood(node, neighbourhoodList);
    const auto free = std::ranges::find(neighbourhoodList, false, &NodeItem::isWall);
    return free == neighbourhoodList.end() ? nullptr : *free;
}

bool FindPath::Search(NodeItem& start, const NodeItem& end) {
    // The stamps in the nodes are compared with this number, so marks from earlier searches need
    // no clearing.
    const uint64_t search = _grid.BeginSearch();
    start.gCost = 0;
    openSet.assign(1, &start);
    while (!openSet.empty()) {
        NodeItem& current = TakeNextOpen();
        if (&current == &end) return true;
        current.closedIn = search;

        _grid.getNeibourhood(current, neighbourhoodList);
        for (NodeItem* next : neighbourhoodList) {
            const int g = current.gCost + getDistanceNodes(current, *next);
            if (next->isWall || next->closedIn == search || (next->openedIn == search && g >= next->gCost)) continue;
            next->gCost = g;
            next->hCost = getDistanceNodes(*next, end);
            next->parent = &current;
            // A cheaper way to an open node updates it in place; the stamp keeps it from entering
            // openSet twice.
            if (std::exchange(next->openedIn, search) != search) openSet.push_back(next);
        }
    }
    return false;
}

NodeItem& FindPath::TakeNextOpen() {
    // A lower total alone does not win: the node must also be nearer to the end.
    auto pick = openSet.begin();
    for (auto entry = pick; entry != openSet.end(); ++entry) {
        // Against a pick with total 60 and hCost 40, an entry with 50 and 40 loses, while one with
        // 60 and 30 wins.
        if ((*entry)->hCost < (*pick)->hCost && (*entry)->fCost() <= (*pick)->fCost()) pick = entry;
    }
    NodeItem& node = **pick;
    openSet.erase(pick);
    return node;
}

void FindPath::generatePath(const NodeItem& start, const NodeItem* end) {
    _path.clear();
    _pathVec->Clear();
    // For start S and steps A, B, E, _path becomes A, B, E and _pathVec S, A, B. The loop stops
    // before the start, whose parent may be left from another search.
    for (const NodeItem* node = end; node && node != &start; node = node->parent) {
        _path.push_back(node->pos);
        _pathVec->Add(node->parent->pos);
    }
    std::ranges::reverse(_path);
    std::ranges::reverse(_pathVec->items);
    _grid.ShowPath(_path);
}
