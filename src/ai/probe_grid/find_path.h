#pragma once

#include <optional>

#include "ai/probe_grid/grid.h"

/// One mover's request and its last path.
class FindPath final : public Counted {
public:
    explicit FindPath(int resGuid) : _grid(resGuid) {}

    void StartAi(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes, Vec3 start, Vec3 target);
    /// Both mark the mover to plan again at each of its turns. A new map switches the cubes off.
    void UpdateMap(int width, int height, Handle<SceneObject> finder, Ref<NodeArray> nodes);
    void UpdateDestination(Vec3 start, Vec3 target);
    void SetShowPath(bool show) { _grid.SetShowPath(show); }
    void Stop();

    void Plan();

    /// The start and every step but the last.
    const ListRef<Vec3>& FetchPath() const { return _pathVec; }
    /// Step `index` after the start, if the path has one.
    std::optional<Vec3> getPosition(int index) const;

    /// It has had its turn in the finder's present cycle.
    bool hadTurn = false;

private:
    /// The last path stays when the start has no node, or the end is walled in.
    void FindingPath(Vec3 from, Vec3 to);
    NodeItem* FreeNodeNear(NodeItem& node);
    bool Search(NodeItem& start, const NodeItem& end);
    NodeItem& TakeNextOpen();
    void generatePath(const NodeItem& start, const NodeItem* end);

    Grid _grid;
    Vec3 _curPos;
    Vec3 _targetPos;
    bool _startMove = false;
    ListRef<Vec3> _pathVec = MakeList<Vec3>();
    std::vector<Vec3> _path;
    std::vector<NodeItem*> neighbourhoodList;
    std::vector<NodeItem*> openSet;
};
