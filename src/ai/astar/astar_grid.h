#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/behavior/shared.h"

class AStarPoint;

/// One cell. (0, 0) is the centre of the map, and `V` the cell's place in the world.
struct AStarCell {
    enum class Visit : uint8_t { Unseen, Open, Closed };

    /// Takes a cheaper way in. The path still follows the first parent.
    void SetParent(AStarCell& point, float g);
    void AddParent(AStarCell& point);
    /// The path's way back, and the parent that the cost comes from; null without parents. Both throw
    /// when a script has put into the list what is not a cell of this grid.
    AStarCell* FirstParent() const;
    AStarCell* LastParent() const;
    void ClearParents();

    int X = 0;
    int Y = 0;
    float F = 0;
    float H = 0;
    float G = 0;
    float HX = 0;
    float HY = 0;
    Vec3 V;
    Handle<SceneObject> findPathCube;
    bool isObstacle = false;
    bool isCaculate = false;
    bool isPath = false;
    bool isEndPoint = false;
    Visit visit = Visit::Unseen;
    /// The parents that it was given, in order, all in its own grid. While the cell's point has shared
    /// its list with the scripts, that list holds them instead (`AStarPoint::Parents`).
    std::vector<AStarCell*> parent;
    /// The cell's point, while anyone holds one.
    AStarPoint* point = nullptr;
};

/// The cells of one map, in one block.
class AStarGrid final : public Counted {
public:
    /// Up to eight cells.
    struct Neighbours {
        AStarCell* const* begin() const { return cells.data(); }
        AStarCell* const* end() const { return cells.data() + count; }

        std::array<AStarCell*, 8> cells{};
        int count = 0;
    };

    /// Throws for a size that is not positive or is absurdly large.
    AStarGrid(int width, int height, int mapProporty);
    AStarGrid(const AStarGrid&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int offsetX() const { return width_ / 2; }
    int offsetY() const { return height_ / 2; }
    std::span<AStarCell> cells() { return cells_; }

    /// By cell coordinates; null outside the grid.
    AStarCell* Find(int64_t x, int64_t y);
    /// By array indices. Throws outside the grid.
    AStarCell& AtIndex(int column, int row);
    /// The cell that holds a world position, or the nearest on the border.
    AStarCell& Holding(Vec3 position);
    /// The unblocked cells around (x, y): up, down, right, left, then the corners.
    Neighbours FreeAround(int x, int y);

    Ref<AStarPoint> PointOf(AStarCell& cell);

private:
    int width_;
    int height_;
    int mapProporty_;
    std::vector<AStarCell> cells_;
};

/// A cell as paths, trees and scripts hold it. It keeps its grid alive, and is made only when asked for.
class AStarPoint final : public Counted {
public:
    /// A cell that belongs to no map.
    static Ref<AStarPoint> New(int X, int Y, int mapProporty);

    AStarPoint(Ref<AStarGrid> grid, AStarCell& cell) : grid(std::move(grid)), cell(cell) { cell.point = this; }
    /// Gives the cell back the parents of its list.
    ~AStarPoint() override;

    /// The cell's own list of parents, one list for as long as the point lives: what scripts add to it is
    /// what the search reads. Made at the first call from the cell's parents.
    const ListRef<Ref<AStarPoint>>& Parents();
    /// Takes `list` as the cell's parents; none for an empty one. Throws for an entry of another grid.
    void SetParents(ListRef<Ref<AStarPoint>> list);
    /// The list, when it has been made.
    const List<Ref<AStarPoint>>* sharedParents() const { return parents_.Get(); }
    /// Gives the cell the parents of the list of its own grid, and lets the list go.
    void ReturnParents();

    const Ref<AStarGrid> grid;
    AStarCell& cell;

private:
    void Share(ListRef<Ref<AStarPoint>> list);

    ListRef<Ref<AStarPoint>> parents_;
};

/// A stack of cells, whose top is the last item.
using AStarPath = ListRef<Ref<AStarPoint>>;

/// One enemy's own grid, with the array indices of its start and its end.
struct AStarData final : Counted {
    AStarCell& GetStartPoint() const { return aStarMap->AtIndex(startPointX, startPointY); }
    AStarCell& GetEndPoint() const { return aStarMap->AtIndex(endPointX, endPointY); }
    void SetStartPoint(const AStarCell& cell);
    /// Marks the cell too.
    void SetEndPoint(AStarCell& cell);

    int startPointX = 0;
    int startPointY = 0;
    int endPointX = 0;
    int endPointY = 0;
    Ref<AStarGrid> aStarMap;
};

/// In a file, a point is [X, Y].
template <>
struct Codec<Ref<AStarPoint>> {
    static void Load(Ref<AStarPoint>& point, const Source& source);
};

class SharedAStarPoint final : public SharedValue<Ref<AStarPoint>> {};
class SharedAStarPointList final : public SharedValue<AStarPath> {};
