#include "ai/astar/astar.h"
#include "ai/astar/astar_manager.h"
#include "ai/debug_cubes.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "ai/tasks/base_tasks.h"
#include "ai/tasks/task_kinds.h"
#include "battle/roles/player_control.h"
#include "core/shared_state.h"

// Moves toward the player along a path.

namespace {

/// The global counter of the slots around the player.
constexpr char _numAStarId[] = "numAStarId";
// In each tree, for the enemies that bump into it: what is left of its path, and the cell that it reached last.
constexpr char _ownerPathList[] = "ownerPathList";
constexpr char _nextObstacle[] = "nextObstacle";

AStarManager& Paths() { return *AStarManager::Instance(); }

/// Gives the enemy a grid whose end is that slot beside the player. False while it still has one, and without a map.
bool PrepareSearch(Handle<SceneObject> enemy, int slot) {
    const Ref<AStarData> grid = Paths().SetAStarData(enemy, PlayerGroundPos(), Paths().GetDynamiceObstacle(enemy));
    Paths().SelectEndPoint(enemy, PlayerGroundPos(), grid, slot);
    return bool(grid);
}

/// Runs one grid search, and succeeds when that has ended, with or without a path.
class BTAStarFindPath final : public BTBaseAction {
    void OnAwake() override {
        BTBaseAction::OnAwake();
        ASTAR = sceneObject->GetOrAdd<AStar>();
        ASTAR->SetEnabled(false);
        // An enemy that is used again may have been parked in the middle of a search.
        Paths().ReSetAStarData(sceneObject);
        Paths().RemoveDynamiceObstacle(sceneObject);

        const Ref<SharedInt> counter = GlobalVariables().Find<SharedInt>(_numAStarId);
        if (counter) AStarId = counter->value;
        GlobalVariables().SetValue<SharedInt>(_numAStarId, counter ? ToInt(AStarId + 1.0) : 0);
    }

    void OnStart() override {
        // A new grid needs a new search, even if the component is still on from the last.
        if (PrepareSearch(sceneObject, AStarId)) ASTAR->SetEnabled(false);
        ASTAR->SetEnabled(true);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (!ASTAR->isFinishFind) return Running;
        Paths().ReSetAStarData(sceneObject);
        return Success;
    }

    /// A fixed mark, to see that searches are running.
    void OnDrawGizmos() override {
        if (roleSelf && Service<BTConst>().isShowGizmos) DebugCubes::DrawCube({1, 0, 2}, 1, kWhite);
    }

    Handle<AStar> ASTAR;
    int AStarId = 0;
};

/// Walks the path that `BTAStarFindPath` found. Each search that it asks for empties that path, which ends the task.
class BTAStarMove final : public BTBaseAction {
public:
    static void Describe(Description<BTAStarMove>& d) {
        d.Base<BTBaseAction>()
            .Field("moveSpeed", &BTAStarMove::moveSpeed)
            .Field("rotateSpeed", &BTAStarMove::rotateSpeed)
            .Field("alwaysAimPlayer", &BTAStarMove::alwaysAimPlayer)
            .Field("maxMoveTime", &BTAStarMove::maxMoveTime)
            .Field("isShowPath", &BTAStarMove::isShowPath);
    }

    float moveSpeed = 1;
    float rotateSpeed = 1;
    bool alwaysAimPlayer = false;
    /// Between two requests for a search.
    Seconds maxMoveTime = 0.1f;

private:
    /// For all the waits after bumping into other enemies together.
    static constexpr Seconds maxTime = 2;

    void OnAwake() override {
        BTBaseAction::OnAwake();
        if (const auto path = owner->variables().Find<SharedAStarPointList>(_ownerPathList)) path->value = nullptr;
        if (const auto cell = owner->variables().Find<SharedAStarPoint>(_nextObstacle)) cell->value = nullptr;
        myColliderRadius = OwnCapsule()->radius();
        proporty = Paths().mapProporty;
    }

    void OnStart() override {
        if (!astar) astar = sceneObject->Get<AStar>();
        if (!astar) throw Error("the object has no AStar component; a BTAStarFindPath adds it");
        TakePath(Paths().GetAStarMoveList(sceneObject));
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Leave(Failure);
        RenewPath();
        if (std::exchange(isCollsionToPlayer, false)) return Leave(Success);
        if (isCollsion) {
            time += Time::Delta();
            return time > maxTime || isChangeDynamicObstacle ? Leave(Success) : Running;
        }
        if (!astarMoveList || DistanceTo(targetPos) < 1.4f) return Leave(Success);
        if (astarMoveList->Empty() || moveCout > astarMoveList->Count()) {
            astarMoveList = nullptr;
            Paths().RemoveDynamiceObstacle(sceneObject);
            return Leave(Success);
        }
        Walk();
        return Running;
    }

    void OnEnd() override {
        BTBaseAction::OnEnd();
        DestroyEffects(showPathList);
        movePosList.clear();
    }

    /// The fixed obstacles in red and the cells still ahead in yellow, each as large as a cell.
    void OnDrawGizmos() override {
        if (!ShowsGizmos()) return;
        const float size = 1.0f / static_cast<float>(std::max(proporty, 1));
        if (obstaclePosList) {
            for (const Vec3 place : obstaclePosList->items) DebugCubes::DrawCube(place, size, DebugCubes::kRed);
        }
        if (!astarMoveList) return;
        for (const Ref<AStarPoint>& point : astarMoveList->items) {
            if (point) DebugCubes::DrawCube(point->cell.V, size, DebugCubes::kYellow);
        }
    }

    void OnCollisionEnter(const Collision& collision) override {
        const Handle<SceneObject> other = collision.sceneObject();
        if (other->layer() != Service<Layers>().otherWalk) return OnCollisionExit(collision);
        const Handle<BehaviorTree> tree = other->Get<BehaviorTree>();
        if (tree && tree->ExternalBehavior()) AvoidPathOf(tree->variables());
        isCollsion = true;
    }

    void OnCollisionExit(const Collision& collision) override {
        if (!collision.collider) return;
        const Handle<SceneObject> other = collision.sceneObject();
        isCollsionToPlayer |= other->layer() != Service<Layers>().otherWalk && other->name == "player";
    }

    TaskStatus Leave(TaskStatus status) {
        isCollsion = isChangeDynamicObstacle = false;
        return status;
    }

    void TakePath(AStarPath path) {
        astarMoveList = std::move(path);
        obstaclePosList = Paths().GetObstaclePosArr();
        moveCout = 0;
        targetPos = *lockTarget ? OnGround((*lockTarget)->position()) : PlayerGroundPos();
    }

    void RenewPath() {
        if (TimeIsUp(noteTime, maxMoveTime)) {
            const Ref<SharedInt> counter = GlobalVariables().Find<SharedInt>(_numAStarId);
            PrepareSearch(sceneObject, counter ? counter->value : 0);
            astar->SetEnabled(true);
        }
        if (!astar->isFinishFind || !astar->enabled()) return;
        astar->SetEnabled(false);
        Paths().ReSetAStarData(sceneObject);
        if (const AStarPath path = Paths().GetAStarMoveList(sceneObject)) TakePath(path);
    }

    void Walk() {
        nextPoint = astarMoveList->items.back();
        const Vec3 movePos = nextPoint->cell.V;
        const Quat lookTargetQuatern = LookRotation((alwaysAimPlayer ? PlayerGroundPos() : movePos) - position());
        transform->LookAt(movePos);
        if (isShowPath) Mark(movePos);
        if (DistanceTo(movePos) <= myColliderRadius) return PassCell(movePos);
        MoveToward(movePos, moveSpeed);
        RotateLerp(lookTargetQuatern, rotateSpeed);
    }

    void PassCell(Vec3 place) {
        astarMoveList->items.pop_back();
        if (astarMoveList->Count() == 1 && Distance(targetPos, place) > 4) {
            astarMoveList = Paths().GetAStarMoveList(sceneObject);
            moveCout = 0;
        } else {
            ++moveCout;
            SetTreeAStarPoint(astarMoveList, nextPoint);
        }
    }

    void SetTreeAStarPoint(AStarPath pointlist, Ref<AStarPoint> point) {
        owner->variables().SetValue<SharedAStarPointList>(_ownerPathList, std::move(pointlist));
        owner->variables().SetValue<SharedAStarPoint>(_nextObstacle, std::move(point));
    }

    void AvoidPathOf(Variables& other) {
        if (const auto path = other.Find<SharedAStarPointList>(_ownerPathList); path && path->value) {
            Paths().SetDynamicObstacle(sceneObject, path->value);
            isChangeDynamicObstacle = true;
        }
        const auto reached = other.Find<SharedAStarPoint>(_nextObstacle);
        if (!reached || !reached->value || !nextPoint) return;
        const AStarCell& cell = reached->value->cell;
        if (cell.X == nextPoint->cell.X && cell.Y == nextPoint->cell.Y) {
            Paths().SetDynamicObstacleSigle(sceneObject, reached->value);
        }
    }

    void Mark(Vec3 place) {
        if (std::ranges::find(movePosList, place) != movePosList.end()) return;
        movePosList.push_back(place);
        showPathList.push_back(DebugCubes::Make(place, DebugCubes::kGreen));
    }

    Handle<AStar> astar;
    AStarPath astarMoveList;
    /// The map's fixed obstacles, to be drawn.
    ListRef<Vec3> obstaclePosList;
    /// Cells to the unit, when the task awoke.
    int proporty = 1;
    Ref<AStarPoint> nextPoint;
    Vec3 targetPos;
    float myColliderRadius = 0;
    int moveCout = 0;  ///< Cells reached on this path.
    Seconds noteTime = 0;
    Seconds time = 0;
    bool isCollsion = false;               ///< It has bumped into another enemy,
    bool isChangeDynamicObstacle = false;  ///< whose path now blocks its searches.
    bool isCollsionToPlayer = false;
    bool isShowPath = false;
    std::vector<Handle<SceneObject>> showPathList;
    std::vector<Vec3> movePosList;
};

/// Walks along the path that `FindPathMgr` keeps planning for it.
class BTAssaultMove final : public BTBaseAction {
public:
    static void Describe(Description<BTAssaultMove>& d) {
        d.Base<BTBaseAction>()
            .Field("m_moveSpeed", &BTAssaultMove::m_moveSpeed)
            .Field("m_maxmoveTime", &BTAssaultMove::m_maxmoveTime)
            .Field("m_minDisntance", &BTAssaultMove::m_minDisntance)
            .Field("m_showPath", &BTAssaultMove::m_showPath)
            .Field("m_rotationSpeed", &BTAssaultMove::m_rotationSpeed);
    }

    float m_moveSpeed = 0.05f;
    Seconds m_maxmoveTime = 20;
    /// The own radius is added to it.
    float m_minDisntance = 0.1f;
    bool m_showPath = false;
    float m_rotationSpeed = 1;

private:
    void OnAwake() override {
        BTBaseAction::OnAwake();
        m_minDisntance += OwnCapsule()->radius();
    }

    void OnStart() override {
        _currentTime = 0;
        _targetPos = ThePlayer().GetPos();
        finder = FindPathMgr::Instance();
        finder->AddFindPathNode(sceneObject, position(), _targetPos, m_showPath);
    }

    TaskStatus OnUpdate() override {
        if (!roleSelf || CheckSelfDie()) return Failure;
        if (TimeIsUp(_currentTime, m_maxmoveTime) || DistanceTo(_targetPos) < m_minDisntance) return Success;
        _targetPos = ThePlayer().GetPos();
        if (!finder) return Running;
        finder->UpdateNodeDestion(sceneObject, position(), _targetPos);
        if (const std::optional<Vec3> step = finder->FetchNodePathPosition(sceneObject, 1)) {
            const Quat _targetQuatern = LookRotation(*step - position());
            MoveToward(*step, m_moveSpeed);
            RotateLerp(_targetQuatern, m_rotationSpeed);
        }
        return Running;
    }

    void OnEnd() override {
        BTBaseAction::OnEnd();
        if (finder) finder->RemoveFindPathNode(sceneObject);
    }

    void OnDrawGizmos() override {
        if (Service<BTConst>().isShowGizmos) DebugCubes::DrawCube(_targetPos, 1, kWhite);
    }

    /// Kept, so that a task that ends with the scene does not make a new one.
    Handle<FindPathMgr> finder;
    Seconds _currentTime = 0;
    Vec3 _targetPos;
};

}  // namespace

void RegisterPathMoves() { RegisterKinds<BTAStarFindPath, BTAStarMove, BTAssaultMove>(); }
