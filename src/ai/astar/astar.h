#pragma once

#include "ai/astar/astar_grid.h"
#include "ai/bt_const.h"

/// One enemy's search. Enabling the component starts it on the enemy's grid of `AStarManager`, which
/// also gets the result. It expands one cell for each wait, and disables itself when it has ended.
class AStar final : public Component {
public:
    bool GetFinishState() const { return isFinishFind; }
    void TestSetPlayerPos(const AStarCell& start) { transform()->SetPosition(Vec3(start.X, 0, start.Y)); }

    bool isShowSreachPath = Service<BTConst>().isOpenAstarSreachPath;
    bool isFinishFind = false;
    Seconds waitTime = 0.01f;
    Seconds maxSreachTime = 8;

private:
    void OnEnable() override;
    void OnDisable() override;
    /// A search ends after the trees' tick. The component stays on through the next one, so that a task sees that.
    void LateUpdate() override;

    Routine AStarUpdate();
    void Expand(AStarCell& cell);
    bool BuildPath();
    void Finish(AStarPath result);
    void Show(const AStarCell& cell, Color color, float scale = 1);

    Ref<AStarData> aStarData;
    std::vector<AStarCell*> openList;
    /// Always the same list: whoever holds a result sees it emptied by the next search.
    AStarPath pathList = MakeList<Ref<AStarPoint>>();
    AStarCell* starPoint = nullptr;
    AStarCell* targetPoint = nullptr;
    std::vector<Handle<SceneObject>> listObj;
    Seconds sreachTime = 0;
    int finishFrame_ = 0;
    RoutineHandle search_;
};
