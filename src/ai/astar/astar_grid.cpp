#include "ai/astar/astar_grid.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/scene/application.h"

namespace {

AStarCell CellAt(int x, int y, int mapProporty) {
    const auto perUnit = static_cast<float>(std::max(mapProporty, 1));
    return {.X = x, .Y = y, .V = {static_cast<float>(x) / perUnit, 0, static_cast<float>(y) / perUnit}};
}

}  // namespace

void AStarCell::SetParent(AStarCell& point, float g) {
    AddParent(point);
    G = g;
    F = H + g;
}

namespace {

/// The points that share their cell's parents with the scripts. A script can make such lists hold each
/// other, or a point its own list, which counted references alone would never free: each frame's clean-up
/// finds the points that only such lists hold, gives their cells the parents back and lets them go.
struct SharedParents {
    SharedParents() {
        App::On(Phase::Cleanup, [this] { ReleaseUnreachable(); });
        App::On(Phase::Quit, [this] { Release(points); });
    }

    void ReleaseUnreachable();
    static void Release(std::vector<AStarPoint*> doomed);

    std::vector<AStarPoint*> points;
};

void SharedParents::ReleaseUnreachable() {
    if (points.empty()) return;
    std::unordered_map<const AStarPoint*, int> fromLists;
    for (const AStarPoint* point : points) {
        for (const Ref<AStarPoint>& entry : point->sharedParents()->items) ++fromLists[entry.Get()];
    }
    // A point with more references than the lists give it is held from outside, and so is what its list holds.
    std::vector<const AStarPoint*> held;
    std::unordered_set<const AStarPoint*> reached;
    for (const AStarPoint* point : points) {
        if (point->refCount() > fromLists[point] && reached.insert(point).second) held.push_back(point);
    }
    for (size_t i = 0; i < held.size(); ++i) {
        for (const Ref<AStarPoint>& entry : held[i]->sharedParents()->items) {
            if (entry && entry->sharedParents() && reached.insert(entry.Get()).second) held.push_back(entry.Get());
        }
    }
    std::vector<AStarPoint*> unreached;
    for (AStarPoint* point : points) {
        if (!reached.contains(point)) unreached.push_back(point);
    }
    Release(std::move(unreached));
}

void SharedParents::Release(std::vector<AStarPoint*> doomed) {
    // Held here, none is freed before each has given its list up.
    const std::vector<Ref<AStarPoint>> keep(doomed.begin(), doomed.end());
    for (const Ref<AStarPoint>& point : keep) point->ReturnParents();
}

/// A script can put anything into a shared list; only a cell of the same grid is a parent.
AStarCell& ParentIn(const AStarPoint& owner, const Ref<AStarPoint>& entry) {
    if (!entry || entry->grid != owner.grid) throw Error("a parent must be a cell of the same map");
    return entry->cell;
}

}  // namespace

void AStarCell::AddParent(AStarCell& point) {
    if (this->point && this->point->sharedParents()) {
        this->point->Parents()->Add(this->point->grid->PointOf(point));
    } else {
        parent.push_back(&point);
    }
}

AStarCell* AStarCell::FirstParent() const {
    if (const List<Ref<AStarPoint>>* shared = point ? point->sharedParents() : nullptr) {
        return shared->Empty() ? nullptr : &ParentIn(*point, shared->items.front());
    }
    return parent.empty() ? nullptr : parent.front();
}

AStarCell* AStarCell::LastParent() const {
    if (const List<Ref<AStarPoint>>* shared = point ? point->sharedParents() : nullptr) {
        return shared->Empty() ? nullptr : &ParentIn(*point, shared->items.back());
    }
    return parent.empty() ? nullptr : parent.back();
}

void AStarCell::ClearParents() {
    parent.clear();
    if (point && point->sharedParents()) point->Parents()->Clear();
}

AStarGrid::AStarGrid(int width, int height, int mapProporty)
    : width_(width), height_(height), mapProporty_(std::max(mapProporty, 1)) {
    constexpr int64_t kMaxCells = 1 << 18;
    if (width < 1 || height < 1 || int64_t{width} * height > kMaxCells) {
        throw Error("a path-finding grid has 1 to {} cells, not {} by {}", kMaxCells, width, height);
    }
    cells_.reserve(width * height);
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row)
            cells_.push_back(CellAt(column - offsetX(), row - offsetY(), mapProporty));
    }
}

AStarCell* AStarGrid::Find(int64_t x, int64_t y) {
    const int64_t column = x + offsetX();
    const int64_t row = y + offsetY();
    return column >= 0 && column < width_ && row >= 0 && row < height_ ? &cells_[column * height_ + row] : nullptr;
}

AStarCell& AStarGrid::AtIndex(int column, int row) {
    return cells_[CheckedIndex(column, width_) * height_ + CheckedIndex(row, height_)];
}

AStarCell& AStarGrid::Holding(Vec3 position) {
    const auto index = [&](float coordinate, int count) {
        return static_cast<int>(Clamp<int64_t>(int64_t{mapProporty_} * ToInt(coordinate) + count / 2, 0, count - 1));
    };
    return AtIndex(index(position.x, width_), index(position.z, height_));
}

AStarGrid::Neighbours AStarGrid::FreeAround(int x, int y) {
    constexpr std::pair<int64_t, int64_t> kSteps[] = {{0, 1},   {0, -1}, {1, 0},  {-1, 0},
                                                      {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    Neighbours free;
    for (const auto& [dx, dy] : kSteps) {
        AStarCell* cell = Find(x + dx, y + dy);
        // A corner also needs both cells beside it in the grid, blocked or not; that tells only around a
        // cell outside the grid.
        const bool besideInside = dx == 0 || dy == 0 || (Find(x + dx, y) && Find(x, y + dy));
        if (cell && !cell->isObstacle && besideInside) free.cells[free.count++] = cell;
    }
    return free;
}

Ref<AStarPoint> AStarGrid::PointOf(AStarCell& cell) {
    return cell.point ? cell.point : MakeRef<AStarPoint>(this, cell);
}

AStarPoint::~AStarPoint() {
    ReturnParents();
    cell.point = nullptr;
}

const ListRef<Ref<AStarPoint>>& AStarPoint::Parents() {
    if (!parents_) {
        ListRef<Ref<AStarPoint>> list = MakeList<Ref<AStarPoint>>();
        for (AStarCell* parent : cell.parent) list->Add(grid->PointOf(*parent));
        Share(std::move(list));
    }
    return parents_;
}

void AStarPoint::SetParents(ListRef<Ref<AStarPoint>> list) {
    if (!list) list = MakeList<Ref<AStarPoint>>();
    for (const Ref<AStarPoint>& entry : list->items) ParentIn(*this, entry);
    if (parents_) {
        parents_ = std::move(list);
    } else {
        Share(std::move(list));
    }
}

void AStarPoint::Share(ListRef<Ref<AStarPoint>> list) {
    parents_ = std::move(list);
    cell.parent.clear();
    Service<SharedParents>().points.push_back(this);
}

void AStarPoint::ReturnParents() {
    if (!parents_) return;
    std::erase(Service<SharedParents>().points, this);
    cell.parent.clear();
    for (const Ref<AStarPoint>& entry : parents_->items) {
        if (entry && entry->grid == grid) cell.parent.push_back(&entry->cell);
    }
    // Last, as letting the list go can free other points.
    const ListRef<Ref<AStarPoint>> list = std::exchange(parents_, nullptr);
}

Ref<AStarPoint> AStarPoint::New(int X, int Y, int mapProporty) {
    const auto grid = MakeRef<AStarGrid>(1, 1, mapProporty);
    return grid->PointOf(grid->AtIndex(0, 0) = CellAt(X, Y, mapProporty));
}

void AStarData::SetStartPoint(const AStarCell& cell) {
    startPointX = cell.X + aStarMap->offsetX();
    startPointY = cell.Y + aStarMap->offsetY();
}

void AStarData::SetEndPoint(AStarCell& cell) {
    endPointX = cell.X + aStarMap->offsetX();
    endPointY = cell.Y + aStarMap->offsetY();
    cell.isEndPoint = true;
}

void Codec<Ref<AStarPoint>>::Load(Ref<AStarPoint>& point, const Source& source) {
    point = source.json().IsNull() ? nullptr : AStarPoint::New(Read<int>(source.Item(0)), Read<int>(source.Item(1)), 1);
}
