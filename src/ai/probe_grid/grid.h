#pragma once

#include <span>
#include <vector>

#include "engine/scene/scene_object.h"

namespace FindPathMoudle::Item {

/// Costs are in tenths of a cell.
struct NodeItem {
    int fCost() const { return gCost + hCost; }

    bool isWall = false;
    Vec3 pos;
    int x = 0;
    int y = 0;
    int gCost = 0;
    int hCost = 0;
    NodeItem* parent = nullptr;
    /// The searches in which it was last opened and closed, so that nothing is cleared between searches.
    uint64_t openedIn = 0;
    uint64_t closedIn = 0;
};

}  // namespace FindPathMoudle::Item

using FindPathMoudle::Item::NodeItem;

/// The nodes that all movers share, half a unit apart. Row 0 holds none.
class NodeArray final : public Counted {
public:
    /// Probes the world for walls, from `origin` on. Throws for an absurdly large map.
    NodeArray(int mapWidth, int mapHeight, const Transform& origin);

    static int64_t ColumnsFor(int mapWidth) { return std::max<int64_t>(int64_t{2} * mapWidth, 0); }
    static int64_t RowsFor(int mapHeight) { return std::max<int64_t>(int64_t{2} * mapHeight - 2, 0); }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool Empty() const { return nodes_.empty(); }
    NodeItem& At(int x, int y) { return nodes_[x * rows_ + y]; }

    uint64_t searches = 0;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<NodeItem> nodes_;
};

/// One mover's view of the nodes, and its debug cubes.
class Grid {
public:
    explicit Grid(int guid) : _guid(guid) {}

    /// A view is never larger than the nodes that there are.
    void InitMap(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes);
    /// Forgets the nodes and removes the cubes.
    void Stop();
    void SetShowPath(bool show);
    void ShowPath(std::span<const Vec3> path);

    /// The nearest node; null on row 0, and while there is no map.
    NodeItem* getItem(Vec3 position) const;
    /// Walls included.
    void getNeibourhood(const NodeItem& node, std::vector<NodeItem*>& result) const;
    uint64_t BeginSearch() const { return ++grid->searches; }

private:
    Ref<NodeArray> grid;
    int w = 0;
    int h = 0;
    Handle<SceneObject> WallRange;  ///< The finder's object, whose place is the grid's corner.
    Handle<SceneObject> PathRange;  ///< The parent of the cubes, while they are shown.
    std::vector<Handle<SceneObject>> pathObj;
    int _guid;
};
