/*
 * Exposes the A* map, its manager, the probe grid path finder and the AI debug switches to Lua,
 * with BindAi as the entry point. Scripts work with AStarPoint objects while much of the C++ side
 * takes AStarCell, so the small adapters here pass from a point to its cell on the way in and back
 * on the way out. The quoted names are what scripts look up; a changed spelling breaks them even
 * if the C++ member stays as it is.
 */
#include "ai/astar/astar_manager.h"
#include "ai/bt_const.h"
#include "ai/module.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "engine/lua/binding.h"
#include "engine/render/material.h"

namespace {

using Points = ListRef<Ref<AStarPoint>>;

/// A field of the point's cell, read and write.
template <class T>
void CellField(Lua::ClassBinder<AStarPoint>& point, std::string_view name, T AStarCell::*field) {
    // The data lives in the cell, not in the point, so a plain member pointer of AStarPoint would
    // not reach it. The field pointer is captured by value because the parameter is gone by the
    // time a script uses the property. A read returns a copy: a script that alters a vector read
    // from V must assign it back.
    point.Property(
        name, [field](AStarPoint& self) { return self.cell.*field; },
        [field](AStarPoint& self, T value) { self.cell.*field = std::move(value); });
}

/// The cell's own list, shared as lists are; a cell takes its parents from its own map only.
void BindParents(Lua::ClassBinder<AStarPoint>& point) {
    // Goes through Parents and SetParents instead of CellField, since scripts see the parents as a
    // list of points.
    point.Property(
        "parent", [](AStarPoint& self) { return self.Parents(); },
        [](AStarPoint& self, Points parents) { self.SetParents(std::move(parents)); });
}

// Adapts the manager's static search to a list of points. The manager argument is unused; it lets
// scripts call this as a method.
Ref<AStarPoint> FindMinFPoint(AStarManager&, Points list, AStarData& data) {
    std::vector<AStarCell*> cells;
    for (const Ref<AStarPoint>& point : list->items) cells.push_back(&point->cell);
    const AStarCell* pick = AStarManager::FindMinFPoint(cells, data);
    // Null passes through when nothing was picked, so the caller must expect it.
    return pick ? pick->point : nullptr;
}

Points GetSurroundingPoint(AStarManager&, int x, int y, AStarGrid& map) {
    // A new list for each call, empty rather than null if no cell qualifies; adding to it or
    // removing from it leaves the map alone.
    Points points = MakeList<Ref<AStarPoint>>();
    for (AStarCell* cell : map.FreeAround(x, y)) points->Add(map.PointOf(*cell));
    return points;
}

void BindGrid(Lua::State& lua) {
    auto point = lua.Class<AStarPoint>("AStarPoint");
    point.Function("New", AStarPoint::New);
    CellField(point, "X", &AStarCell::X);
    CellField(point, "Y", &AStarCell::Y);
    CellField(point, "F", &AStarCell::F);
    CellField(point, "H", &AStarCell::H);
    CellField(point, "G", &AStarCell::G);
    CellField(point, "HX", &AStarCell::HX);
    CellField(point, "HY", &AStarCell::HY);
    CellField(point, "V", &AStarCell::V);
    CellField(point, "findPathCube", &AStarCell::findPathCube);
    CellField(point, "isObstacle", &AStarCell::isObstacle);
    BindParents(point);
    CellField(point, "isCaculate", &AStarCell::isCaculate);
    CellField(point, "isPath", &AStarCell::isPath);
    CellField(point, "isEndPoint", &AStarCell::isEndPoint);

    // Width and height can be read but not set. Get takes the column first, then the row, and
    // returns the point of that cell.
    lua.Class<AStarGrid>("AStarGrid")
        .Method("Get", [](AStarGrid& map, int column, int row) { return map.PointOf(map.AtIndex(column, row)); })
        .Getter("width", &AStarGrid::width)
        .Getter("height", &AStarGrid::height);
    // The four coordinates can be written, the map itself just read. The two point methods go
    // through aStarMap, which must be set.
    lua.Class<AStarData>("AStarData")
        .Field("startPointX", &AStarData::startPointX)
        .Field("startPointY", &AStarData::startPointY)
        .Field("endPointX", &AStarData::endPointX)
        .Field("endPointY", &AStarData::endPointY)
        .Getter("aStarMap", &AStarData::aStarMap)
        .Method("GetStartPoint", [](AStarData& data) { return data.aStarMap->PointOf(data.GetStartPoint()); })
        .Method("GetEndPoint", [](AStarData& data) { return data.aStarMap->PointOf(data.GetEndPoint()); });
}

void BindAStarManager(Lua::State& lua) {
    using M = AStarManager;
    // Members that already deal in points or plain values are bound directly; those that take
    // cells get a lambda that unwraps the point. OnEnable and OnDisable are accepted and do
    // nothing. The constructor lets scripts make a manager of their own besides Instance.
    lua.Class<M>("AStarManager")
        .Constructor<>()
        .StaticGetter("Instance", M::Instance)
        .Method("SendAStarPosToBTree", &M::SendAStarPosToBTree)
        .Method("GetAStarMoveList", &M::GetAStarMoveList)
        .Method("SetDynamicObstacle", &M::SetDynamicObstacle)
        .Method("SetDynamicObstacleSigle", &M::SetDynamicObstacleSigle)
        .Method("GetDynamiceObstacle", &M::GetDynamiceObstacle)
        .Method("RemoveDynamiceObstacle", &M::RemoveDynamiceObstacle)
        .Method("IniteAStarMapData", &M::IniteAStarMapData)
        .Method("NoteAICurPoint", &M::NoteAICurPoint)
        .Method("OnEnable", [](M&) {})
        .Method("OnDisable", [](M&) {})
        .Method("SelectEndPoint", &M::SelectEndPoint)
        .Method("SetAStarData", &M::SetAStarData)
        .Method("SetAllObstacle", &M::SetAllObstacle)
        .Method("GetObstaclePosArr", &M::GetObstaclePosArr)
        .Method("GetAStarData", &M::GetAStarData)
        .Method("ReSetAStarData", &M::ReSetAStarData)
        .Method("SetMapSize", &M::SetMapSize)
        .Method("SetObstacle", &M::SetObstacle)
        .Method("SetStarAndEndPoint", &M::SetStarAndEndPoint)
        .Method("SetStartPoint", &M::SetStartPoint)
        .Method("SetEndPoint", &M::SetEndPoint)
        .Method("CreateAStarMap", &M::CreateAStarMap)
        .Method("FindMinFPoint", FindMinFPoint)
        .Method("ChangePathCubeColor", [](M& m, AStarPoint& p, Color color) { m.ChangePathCubeColor(p.cell, color); })
        .Method("FindMaxToStartPoint", &M::FindMaxToStartPoint)
        .Method("GetSurroundingPoint", GetSurroundingPoint)
        .Method("CaulateAStarG", [](M& m, AStarPoint& to, AStarPoint& p) { return m.CaulateAStarG(to.cell, p.cell); })
        .Method("CaculateAStarF", [](M& m, AStarPoint& p, AStarPoint& end) { m.CaculateAStarF(p.cell, end.cell); })
        .Method("ShowFindPath", [](M& m, AStarPoint& p) { m.ShowFindPath(p.cell); })
        .Field("isRealGameState", &M::isRealGameState)
        .Field("isShowCubePath", &M::isShowCubePath)
        .Field("startPoint", &M::startPoint)
        .Field("endPoint", &M::endPoint)
        .Field("defaultMaterial", &M::defaultMaterial)
        .Field("mapSizeX", &M::mapSizeX)
        .Field("mapSizeY", &M::mapSizeY)
        .Field("mapProporty", &M::mapProporty)
        .Field("obstaclePosList", &M::obstaclePosList)
        .Field("aStarMap", &M::aStarMap)
        .Field("offsetX", &M::offsetX)
        .Field("offsetY", &M::offsetY);
}

void BindFindPathMgr(Lua::State& lua) {
    using M = FindPathMgr;
    // SetMapSize is bound twice because a member pointer carries no default arguments: the shorter
    // form leaves pos to C++. enabled_update_to_PerFrame is a function that returns a reference,
    // so scripts reach the one shared switch through it.
    lua.Class<M, Component>("FindPathMgr")
        .StaticGetter("Instance", M::Instance)
        .Variable("enabled_update_to_PerFrame", M::enabled_update_to_PerFrame)
        .Field("Pause", &M::Pause)
        .Method("StartFindPathNode", &M::StartFindPathNode)
        .Method("SetMapSize", [](M& m, int width, int height, Vec3 pos) { m.SetMapSize(width, height, pos); })
        .Method("SetMapSize", [](M& m, int width, int height) { m.SetMapSize(width, height); })
        .Method("AddFindPathNode", &M::AddFindPathNode)
        .Method("RemoveFindPathNode", &M::RemoveFindPathNode)
        .Method("RemoveAllFindPathNode", &M::RemoveAllFindPathNode)
        .Method("UpdateAllNodeMap", &M::UpdateAllNodeMap)
        .Method("UpdateNodeMap", &M::UpdateNodeMap)
        .Method("UpdateNodeDestion", &M::UpdateNodeDestion)
        .Method("FindPath", &M::FindPath)
        .Method("SetShowPath", &M::SetShowPath)
        .Method("FetchNodePath", &M::FetchNodePath)
        .Method("FetchNodePathPosition",
                [](M& m, Handle<SceneObject> node, int index) {
                    // Scripts get the position and a flag. For a step the path lacks, these are
                    // kZero and false; the flag is needed because kZero can also be a real
                    // position.
                    const std::optional<Vec3> position = m.FetchNodePathPosition(node, index);
                    return std::pair(position.value_or(kZero), position.has_value());
                })
        .Method("OnDestroy", &M::OnDestroy);
}

}  // namespace

void BindAi(Lua::State& lua) {
    lua.Namespace("BTConst")
        .Variable("isShowGizmos", &BTConst::isShowGizmos)
        .Variable("isOpenAstarSreachPath", &BTConst::isOpenAstarSreachPath);
    BindGrid(lua);
    BindAStarManager(lua);
    BindFindPathMgr(lua);
}
