/*
 * Lays a lattice of nodes over the map by probing physics for walls, and gives each mover a window
 * onto it. The nodes are shared between views, so marks left on them by one search are told from
 * another's by the number that `BeginSearch` hands out. A view finds no node until `InitMap` has
 * given it some, and `Stop` returns it to that empty state.
 */
#include "ai/probe_grid/grid.h"

#include "ai/debug_cubes.h"
#include "core/shared_state.h"
#include "engine/physics/physics.h"

NodeArray::NodeArray(int mapWidth, int mapHeight, const Transform& origin) {
    constexpr double kMaxNodes = 1 << 18;
    // Doubles keep the product from overflowing before it is checked. A map of 256 by 257 gives
    // 512 by 512 nodes, exactly the limit, and passes.
    const auto columns = static_cast<double>(ColumnsFor(mapWidth));
    const auto rows = static_cast<double>(RowsFor(mapHeight));
    if (columns * rows > kMaxNodes) throw Error("a map of {} by {} is too large to find paths on", mapWidth, mapHeight);
    if (columns * rows == 0) return;
    columns_ = ToInt(columns);
    rows_ = ToInt(rows);
    nodes_.resize(columns_ * rows_);

    constexpr float kProbeRadius = 0.3f;
    const LayerMask walls = LayerMask::Of(Service<Layers>().Block, Service<Layers>().water);
    for (int x = 0; x < columns_; ++x) {
        // Row 0 stays unprobed, so lookups and neighbours must keep to row 1 and up.
        for (int y = 1; y < rows_; ++y) {
            const Vec3 position = origin.TransformPoint(Vec3(x, 0, y) * 0.5f);
            At(x, y) = {Physics::CheckSphere(position, kProbeRadius, walls), position, x, y};
        }
    }
}

void Grid::InitMap(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes) {
    // `nodes` holds its own reference, so dropping the old grid cannot free it, even if both are
    // the same.
    Stop();
    w = nodes ? static_cast<int>(std::min<int64_t>(NodeArray::ColumnsFor(width), nodes->columns())) : 0;
    h = nodes ? static_cast<int>(std::min<int64_t>(NodeArray::RowsFor(height), nodes->rows())) : 0;
    grid = std::move(nodes);
    WallRange = finder;
}

void Grid::Stop() {
    grid = nullptr;
    w = h = 0;
    SetShowPath(false);
}

void Grid::SetShowPath(bool show) {
    if (PathRange) PathRange->Destroy();
    pathObj.clear();
    PathRange = show ? SceneObject::New(fmt::format("PathRange{0:d}", _guid)) : nullptr;
}

void Grid::ShowPath(std::span<const Vec3> path) {
    if (!PathRange) return;
    std::erase_if(pathObj, [](Handle<SceneObject> cube) { return !cube; });
    // Cubes are reused: a path of 3 after one of 5 only hides the last two.
    while (pathObj.size() < path.size()) {
        pathObj.push_back(DebugCubes::Make(kZero, DebugCubes::kRed, 0.5f, PathRange->transform()));
    }
    for (size_t i = 0; i < pathObj.size(); ++i) {
        pathObj[i]->SetActive(i < path.size());
        if (i < path.size()) pathObj[i]->transform()->SetPosition(path[i]);
    }
}

NodeItem* Grid::getItem(Vec3 position) const {
    if (w == 0 || h == 0) return nullptr;
    const Vec3 local = WallRange->transform()->InverseTransformPoint(position);
    // Undoes the half-unit spacing: a local z of 1.3 gives row 3, and 0.2 gives row 0, hence no
    // node. Places outside are clamped to the edge.
    const int y = Clamp(RoundToInt(2 * local.z), 0, h - 1);
    return y == 0 ? nullptr : &grid->At(Clamp(RoundToInt(2 * local.x), 0, w - 1), y);
}

void Grid::getNeibourhood(const NodeItem& node, std::vector<NodeItem*>& result) const {
    result.clear();
    // The bounds are those of the view, which may be smaller than the shared nodes.
    for (int x = std::max(node.x - 1, 0); x <= std::min(node.x + 1, w - 1); ++x) {
        for (int y = std::max(node.y - 1, 1); y <= std::min(node.y + 1, h - 1); ++y) {
            if (x != node.x || y != node.y) result.push_back(&grid->At(x, y));
        }
    }
}
