/*
 * Checks two path finders: the cell grid of AStarManager with its AStar component, and the probed
 * node grid of FindPathMgr. Each is driven directly, through Lua and through behavior tree tasks
 * that walk an enemy to the hero. The managers are reached through Instance(), so a test sizes the
 * map before it searches or starts a tree. GridTest turns a search into a list of cells, and
 * ProbeGridTest turns a plan into a list of positions, which the tests then compare step by step.
 */
#include "ai/astar/astar.h"
#include "ai/astar/astar_manager.h"
#include "ai/astar/debug_map_editor.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "task_test.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

/// Along z = -4, from x = -3 to 3.
std::vector<int> WallOfCells() {
    // A flat list of x and y by turns, the form that IniteAStarMapData takes. Seven cells give 14
    // numbers, starting -3, -4, -2, -4.
    std::vector<int> pairs;
    for (int x = -3; x <= 3; ++x) pairs.insert(pairs.end(), {x, -4});
    return pairs;
}

class GridTest : public TaskTest {
protected:
    static AStarManager& Paths() { return *AStarManager::Instance(); }

    /// The cells from the first step on; none when there is no path.
    std::optional<Cells> Search(Vec3 from, Vec3 to, int slot = -1) {
        // The walker's position is the start of the search, so it must be set before the grid data
        // is made. SetAStarData gives nil for a walker that already has data, which is why a
        // repeated search resets it first.
        walker->transform()->SetPosition(from);
        Paths().ReSetAStarData(walker);
        Paths().SelectEndPoint(walker, to, Paths().SetAStarData(walker, to, nullptr), slot);
        const Handle<AStar> search = walker->GetOrAdd<AStar>();
        // The component disables itself when the search is over. The limit of 500 frames keeps a
        // search that does not end from hanging the test.
        for (int frame = 0; frame < 500 && search->enabled(); ++frame) Step();
        search->Destroy();

        const AStarPath path = Paths().GetAStarMoveList(walker);
        // No path and an empty path are different results: the first gives nullopt, the second an
        // empty list, as when the start is already the goal.
        if (!path) return std::nullopt;
        Cells cells;
        // The manager's list runs from the goal back to the first step, so each cell is put in
        // front of the earlier ones.
        for (const Ref<AStarPoint>& point : path->items) cells.emplace(cells.begin(), point->cell.X, point->cell.Y);
        return cells;
    }

    /// Runs a script that has the manager as `m`, and as `data` the walker's grid on an empty map of 11 by 17.
    void ScriptOnEmptyMap(const std::string& body) {
        // The walker is handed over as a Lua global, and `m` and `data` are set without `local`,
        // because the body runs as a second script and could not see locals of the first.
        lua().globals().Set("walker", walker);
        Script(R"(
            m = AStarManager.Instance
            m:IniteAStarMapData(11, 17, {}, 1)
            data = m:SetAStarData(walker, Vec3(0, 0, 7), nil)
        )");
        Script(body);
    }

    // The move task follows the find task in a sequence, so it starts once a path has been found.
    // The string is JSON with single quotes, which TreeOf turns into double ones.
    const std::string chase =
        Parent("BTInit", {Parent("BTSequence", {Task("BTAStarFindPath"), Task("BTAStarMove", "'moveSpeed': 4")})});
    Handle<SceneObject> walker = SceneObject::New("walker");
};

TEST_F(GridTest, PathsAreConnectedAvoidObstaclesAndReachTheGoal) {
    // The fixed seed gives the same 20 maps in each run, so a failure can be repeated.
    RandomSource random(3);
    for (int map = 0; map < 20; ++map) {
        // On even rows only, with the outer columns free, so that there is always a way.
        std::vector<int> pairs = {99, 0, INT32_MIN, 2};
        // Holds the blocked cells inside the map. The two pairs already in the list, (99, 0) and
        // (INT32_MIN, 2), lie outside it and must be ignored, so they are not repeated here.
        Cells blocked;
        // Columns run from -4 to 4 and rows are -4, -2, 0, 2 or 4. That is 45 cells for 40 draws,
        // so the same cell may be listed more than once.
        for (int i = 0; i < 40; ++i) blocked.emplace_back(random.Range(-4, 5), 2 * random.Range(-2, 3));
        for (const auto& [x, y] : blocked) pairs.insert(pairs.end(), {x, y});
        Paths().IniteAStarMapData(11, 17, pairs, 1);

        // The goal's column goes through -4 to 4 and starts over: map 0 gives -4, map 8 gives 4,
        // map 9 gives -4 again. A search without a path makes value() throw, which fails the test.
        const Cells path = Search({0, 0, -7}, Vec3(map % 9 - 4, 0, 7)).value();
        EXPECT_EQ(path.back(), std::pair(map % 9 - 4, 7));
        // A walker at z = -7 starts from cell (0, -6), one row further on than its z.
        std::pair last(0, -6);
        for (const auto& cell : path) {
            // The larger of the two differences must be exactly 1. This allows diagonal steps but
            // neither a jump nor a step that stays in place.
            EXPECT_EQ(std::max(std::abs(cell.first - last.first), std::abs(cell.second - last.second)), 1);
            // The assignment inside the call also moves `last` on to this cell for the next
            // comparison.
            EXPECT_EQ(std::ranges::count(blocked, last = cell), 0);
        }
    }
}

TEST_F(GridTest, EndsAreChosenClampedOrNotReached) {
    EXPECT_FALSE(Search({0, 0, -7}, kZero)) << "there is no map yet";
    // Seven numbers make three pairs and one left over. The odd length is logged, yet the pairs
    // still count: (4, 8), (4, 7) and (5, 7) close off the corner cell (5, 8).
    Paths().IniteAStarMapData(11, 17, {4, 8, 4, 7, 5, 7, 1}, 1);
    EXPECT_TRUE(Logged("A星传入障碍物列表长度有误！"));
    EXPECT_FALSE(Search(kZero, {5, 0, 8})) << "the corner is walled in";
    // With the start one row on from z = -1, it falls on the goal, so there is a path, but without
    // steps.
    EXPECT_EQ(Search({0, 0, -1}, kZero), Cells());
    // Both ends lie far outside and are clamped to the map, whose cells run from -5 to 5 and from
    // -8 to 8. The value 1e30 does not fit an int, so it has to be limited before it is converted.
    EXPECT_EQ(Search({1e30f, 0, -99}, {-99, 0, 99})->back(), std::pair(-5, 8));

    // The cell beside the goal that each slot number stands for. Slot 8 is the goal itself, which
    // is also where the default of -1 ends.
    const Cells slots = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}};
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(Search({0, 0, -7}, kZero, slot)->back(), slots[slot]);
}

TEST_F(GridTest, ScriptsSeeTheCostsAndThePickRule) {
    // The corner (5, 8) has three neighbours, and a diagonal step costs 1.41. The last line notes
    // twelve points for the walker, of which nine cubes remain to be counted below.
    ScriptOnEmptyMap(R"(
        assert(m:SetAStarData(walker, Vec3(0, 0, 7), nil) == nil and m:GetAStarData(walker) == data)
        local corner = m:GetSurroundingPoint(5, 8, data.aStarMap)
        assert(#corner == 3 and corner[1].Y == 7 and corner[2].X == 4)
        assert(math.abs(m:CaulateAStarG(corner[1], corner[2]) - 1.41) < 1e-5)

        -- The second has the lower F, but the third also lies farther from the start than the first.
        local open = m:GetSurroundingPoint(0, 4, data.aStarMap)
        for _, point in open:Items() do m:CaculateAStarF(point, AStarPoint.New(0, 0, 1)) end
        assert(open[2].F < open[1].F and m:FindMinFPoint(open, data) == open[1])
        assert(not pcall(m.SetObstacle, m, 0, 0) and not pcall(m.SetMapSize, m, 1e6, 1e6))
        for i = 1, 12 do m:NoteAICurPoint(walker, open[1]) end
    )");
    int cubes = 0;
    // Counts by destroying. The loop ends because a destroyed object is no longer found by name.
    for (; SceneObject::Find("Cube"); ++cubes) SceneObject::Find("Cube")->Destroy();
    EXPECT_EQ(cubes, 9);

    // The destroyed walker must drop out of the manager's count, so that the new object is the
    // single one left.
    walker->Destroy();
    Step();
    Paths().SetDynamicObstacle(SceneObject::New("next"), nullptr);
    EXPECT_EQ(Paths().enemyCount(), 1);
}

TEST_F(GridTest, ScriptsReachEveryCellAndEveryFieldOfIt) {
    // Get takes indices from 0, while X and Y are centred: index (5, 15) is cell (0, 7), and (0,
    // 1) is (-5, -7). The cell is fetched again as `same` to prove that the writes reached the map
    // and not a copy. The cost is the last parent's 10 plus 1.41, as neither X nor Y is shared
    // with it. From (6, 8), the diagonal to (5, 7) is refused because (6, 7) is outside.
    ScriptOnEmptyMap(R"(
        local map = data.aStarMap
        assert(map.width == 11 and map.height == 17 and not pcall(map.Get, map, 11, 0))
        assert(data.endPointX == 5 and data.endPointY == 15 and data.startPointX == 5)
        local cell = map:Get(5, 15)
        assert(cell == data:GetEndPoint() and cell.X == 0 and cell.Y == 7 and cell.isEndPoint)
        data.endPointX, data.endPointY = 0, 1
        assert(data:GetEndPoint() == map:Get(0, 1) and map:Get(0, 1).X == -5 and map:Get(0, 1).Y == -7)

        local cube = SceneObject.New("cube")
        cell.X, cell.Y, cell.F, cell.G, cell.H, cell.HX, cell.HY = 1, 2, 3.5, 4, 5, 6, 7
        cell.V, cell.findPathCube = Vec3(1, 0, 2), cube
        cell.isObstacle, cell.isCaculate, cell.isPath, cell.isEndPoint = true, true, true, false
        local same = map:Get(5, 15)
        assert(same.X == 1 and same.Y == 2 and same.F == 3.5 and same.G == 4 and same.H == 5 and same.HX == 6)
        assert(same.HY == 7 and same.V == Vec3(1, 0, 2) and same.findPathCube == cube)
        assert(same.isObstacle and same.isCaculate and same.isPath and not same.isEndPoint)

        -- The cost comes from the last parent, the path from the first.
        local first, last = map:Get(0, 0), map:Get(1, 1)
        assert(#cell.parent == 0)
        cell.parent = { first, last }
        last.G = 10
        m:CaculateAStarF(cell, first)
        assert(#cell.parent == 2 and cell.parent[1] == first and math.abs(cell.G - 11.41) < 1e-5)
        assert(not pcall(function() cell.parent = { AStarPoint.New(0, 0, 1) } end) and #cell.parent == 2)
        cell.parent = nil
        assert(#cell.parent == 0)

        -- Beside a cell outside the grid, a corner also needs both cells beside it inside.
        local outside = m:GetSurroundingPoint(6, 8, map)
        assert(#outside == 1 and outside[1].X == 5 and outside[1].Y == 8)
    )");
}

TEST_F(GridTest, AParentListIsTheCellsOwnAndOutlivesItsPoint) {
    // The list that `cell.parent` gives is live, so adding to it is enough. The cost is 10 + 1 =
    // 11, since the last parent lies in the same row. A parent that is no cell of this map is
    // found when the cost is worked out, not when it is added.
    ScriptOnEmptyMap(R"(
        local map = data.aStarMap
        local cell, first, last = map:Get(3, 4), map:Get(2, 3), map:Get(2, 4)
        local parents = cell.parent
        parents:Add(first)
        parents:Add(last)
        last.G = 10
        m:CaculateAStarF(cell, first)
        assert(cell.parent == parents and #cell.parent == 2 and math.abs(cell.G - 11) < 1e-5)

        local stranger = AStarPoint.New(0, 0, 1)
        parents:Add(stranger)
        local ok, message = pcall(m.CaculateAStarF, m, cell, first)
        assert(not ok and message:find("a parent must be a cell of the same map", 1, true), message)
        parents:Remove(stranger)
    )");

    // Once nobody holds the point, the cell keeps what its list held, even where lists hold each other.
    const auto grid = MakeRef<AStarGrid>(3, 3, 1);
    AStarCell& cell = grid->AtIndex(1, 1);
    AStarCell& other = grid->AtIndex(0, 0);
    // Both points are temporaries and go at the end of the statement. The cell then has no point,
    // but its own parent list still names the other cell.
    grid->PointOf(cell)->Parents()->Add(grid->PointOf(other));
    EXPECT_EQ(cell.point, nullptr);
    EXPECT_EQ(cell.FirstParent(), &other);

    Ref<AStarPoint> point = grid->PointOf(cell);
    // The point's list now holds the point itself, so counting references alone could not free it.
    // The step that follows must still leave it in place, because the local variable holds it too.
    point->Parents()->Add(point);
    grid->PointOf(other)->Parents()->Add(point);
    Step(1);
    EXPECT_NE(cell.point, nullptr) << "it is held from outside";
    point->Parents()->Clear();
    point->Parents()->Add(grid->PointOf(other));
    point->Parents()->Add(point);
    // From here on just the lists hold the points, and the next step has to release them.
    point = nullptr;
    Step(1);
    EXPECT_EQ(cell.point, nullptr);
    EXPECT_EQ(other.point, nullptr);
    // Must hold before the elements are read. The order of the list is kept as well: the other
    // cell first, then the cell itself.
    ASSERT_EQ(cell.parent.size(), 2u);
    EXPECT_EQ(cell.parent[0], &other);
    EXPECT_EQ(other.FirstParent(), &cell);
}

TEST_F(GridTest, ClicksMoveTheEndsOfTheDebugMap) {
    // SetMapSize returns the map and the caller stores it. The ends and the cubes are then set on
    // that map, before the component that listens for clicks is added.
    Paths().aStarMap = Paths().SetMapSize(7, 7);
    Paths().SetStarAndEndPoint(0, 0, 1, 1);
    Paths().CreateCubes();
    walker->Add<AStarReSetStartPoin>();
    for (const auto& [button, x] : {std::pair(PointerButton::Left, -2), {PointerButton::Right, 3}}) {
        // The click is aimed by projecting the cell's place to the screen, so it stays right if
        // the camera changes. The left button moves the start, the right one the end.
        const Vec2 pixel = Camera::Main()->WorldToScreenPoint(Vec3(x, 0.5f, -3));
        Input::Post({.type = InputEvent::Type::Press, .position = pixel, .button = button});
        Step(2);
    }
    EXPECT_EQ(Paths().startPoint->cell.V, Vec3(-2, 0, -3));
    EXPECT_EQ(Paths().endPoint->cell.V, Vec3(3, 0, -3));
}

TEST_F(GridTest, EnemyWalksRoundAWallAndFollowsTheHero) {
    Paths().IniteAStarMapData(20, 30, WallOfCells(), 1);
    Start(chase);
    for (const Vec3 goal : {kZero, Vec3(6, 0, 6)}) {
        hero->transform()->SetPosition(goal);
        // The tree is not started again for the second goal, so the enemy must notice by itself
        // that the hero has moved.
        for (int frame = 0; frame < 3000 && Distance(body->position(), goal) > 2.5f; ++frame) {
            Step();
            // The forbidden band is a little narrower than the wall's cells, which leaves room for
            // passing close to its ends.
            ASSERT_FALSE(std::abs(body->position().x) < 2.5f && std::abs(body->position().z + 4) < 0.4f);
        }
        EXPECT_THAT(body->position(), IsNear(goal, 2.5f));
    }
}

TEST_F(GridTest, WalkerTakesTheResultOfItsOwnSearch) {
    Paths().IniteAStarMapData(20, 30, {}, 1);
    // The find task stands outside the BTInit here, unlike in `chase`. The hero moves one second
    // into the walk, so ending near him takes a path that was searched for later than the first.
    Start(Parent("BTSequence", {Task("BTAStarFindPath"), Parent("BTInit", {Task("BTAStarMove", "'moveSpeed': 4")})}));
    Advance(1);
    hero->transform()->SetPosition({8, 0, -8});
    Advance(15);
    EXPECT_THAT(body->position(), IsNear(hero->GetPos(), 2.5f));
}

TEST_F(GridTest, EachSearchingTaskTakesTheNextSlotAndAllShareOneComponent) {
    // Two trees are loaded in turn, with one find task each, so the number goes from 3 to 5. No
    // step is needed between, as the slot is taken on loading.
    GlobalVariables().SetValue<SharedInt>("numAStarId", 3);
    Start(chase);
    tree->SetExternalBehavior(TreeOf(chase));
    EXPECT_EQ(GlobalVariables().Find<SharedInt>("numAStarId")->value, 5);
    EXPECT_EQ(enemy->sceneObject()->GetAllInChildren<AStar>().size(), 1);
}

TEST_F(GridTest, WalkEndsNearALockedTargetOrAfterABump) {
    Paths().IniteAStarMapData(20, 30, {}, 1);
    const std::string walk = Parent(
        "BTSequence", {Task("BTAStarFindPath"),
                       Task("BTAStarMove", "'moveSpeed': 4, 'maxMoveTime': 9, 'lockTarget': {'variable': 'target'}")});
    Start(walk);
    // The target hangs 9 above the ground, and the enemy still stops 1.4 short of it in z, at
    // -6.4, so height does not count in the distance.
    walker->transform()->SetPosition({0, 9, -5});
    // The variable belongs to the tree that Start has just made, so it cannot be set earlier.
    Value<SharedTransform>("target") = walker->transform();
    Finish();
    EXPECT_NEAR(body->position().z, -6.4f, 0.1f);

    for (const bool otherHasPath : {false, true}) {
        Start(walk);
        const Enemy other = AddEnemy({0, 0, -6});
        const AStarPath path = MakeList<Ref<AStarPoint>>({AStarPoint::New(0, -5, 1)});
        const Handle<BehaviorTree> otherTree = other->sceneObject()->Add<BehaviorTree>();
        otherTree->SetExternalBehavior(TreeOf(Task("BTWait")));
        // An enemy with a path in this variable ends the walk about two seconds sooner than one
        // without, and its path is then noted as the walker's dynamic obstacle.
        if (otherHasPath) otherTree->variables().SetValue<SharedAStarPointList>("ownerPathList", path);
        EXPECT_NEAR(Finish(), otherHasPath ? 0.6 : 2.6, 0.3);
        EXPECT_EQ(Paths().GetDynamiceObstacle(enemy->sceneObject()) == path, otherHasPath);
        // Removed so that it does not stand in the way in the next round.
        other->sceneObject()->Destroy();
    }
}

TEST_F(GridTest, WalkEndsAtATouchOfThePlayer) {
    Paths().IniteAStarMapData(20, 30, {}, 1);
    // The two rounds differ in the object's name alone. The box is not in the map's obstacle list,
    // so the path leads straight into it.
    for (const std::string name : {"player", "crate"}) {
        Start(Parent("BTSequence", {Task("BTAStarFindPath"), Task("BTAStarMove", "'moveSpeed': 4, 'maxMoveTime': 9")}));
        const Handle<SceneObject> obstacle = AddBox("Walk", {0, 1, -5}, {8, 2, 1});
        obstacle->name = name;
        Finish(3);
        EXPECT_EQ(tree->status() == Success && body->position().z < -5, name == "player") << name;
        obstacle->Destroy();
    }
}

class ProbeGridTest : public TaskTest {
protected:
    ProbeGridTest() {
        // Covers x from -3 to 3 and z from -4.5 to -3.5, and the water x and z from 3 to 7. The
        // tests repeat these bounds when they check the steps.
        AddBox("Block", {0, 1, -4}, {6, 2, 1});
        AddBox("Water", {5, 0, 5}, {4, 1, 4});
    }

    std::vector<Vec3> Plan(Vec3 from, Vec3 to) {
        // The mover must have been added with AddFindPathNode before. The two steps give the
        // finder time to serve it.
        finder->UpdateNodeDestion(mover, from, to);
        Step(2);
        std::vector<Vec3> steps;
        // The count of steps so far is the index of the next one, and the first index without a
        // position ends the loop. If no new path was found, this reads the mover's earlier one.
        while (const auto step = finder->FetchNodePathPosition(mover, static_cast<int>(steps.size())))
            steps.push_back(*step);
        return steps;
    }

    Handle<FindPathMgr> finder = FindPathMgr::Instance();
    Handle<SceneObject> mover = SceneObject::New("mover");
};

TEST_F(ProbeGridTest, PathsAreConnectedAvoidWallsAndReachTheGoal) {
    finder->SetMapSize(20, 30);
    finder->AddFindPathNode(mover, kZero, kZero, true);
    for (const auto& [from, to] : {std::pair<Vec3, Vec3>{{0, 0, -8}, kZero}, {{9, 0, 9}, {-1, 0, -6}}}) {
        const std::vector<Vec3> steps = Plan(from, to);
        EXPECT_EQ(steps.back(), to);
        // The stored list begins at the start, while the fetched steps begin one node later and
        // end at the goal, so both have the same length.
        EXPECT_EQ(finder->FetchNodePath(mover)->items.front(), from);
        EXPECT_EQ(finder->FetchNodePath(mover)->items.size(), steps.size());
        Vec3 last = from;
        for (const Vec3 step : steps) {
            // A straight step of 0.5 and a diagonal one of about 0.707 both lie between 0.49 and
            // 0.71. Standing still or skipping a node does not.
            EXPECT_NEAR(Distance(std::exchange(last, step), step), 0.6f, 0.11f);
            EXPECT_FALSE(std::abs(step.x) <= 3 && std::abs(step.z + 4) <= 0.5f);
            EXPECT_FALSE(std::abs(step.x - 5) <= 2 && std::abs(step.z - 5) <= 2);
        }
    }

    // The goal lies on the water's edge, so the path ends at the nearby node (2.5, 4.5). The next
    // two plans have no usable end or start and leave this path as it was.
    const std::vector<Vec3> besideWater = Plan(kZero, {3, 0, 5});
    EXPECT_EQ(besideWater.back(), Vec3(2.5f, 0, 4.5f));
    EXPECT_EQ(Plan(kZero, {5, 0, 5}), besideWater);
    EXPECT_TRUE(Logged("没有结束点，请检查寻路规则"));
    EXPECT_EQ(Plan({0, 0, -15}, kZero), besideWater) << "row 0 has no nodes";

    // A size this large is refused: the far goal still ends inside the map of 20 by 30.
    finder->UpdateAllNodeMap(INT32_MAX, 9999);
    EXPECT_EQ(Plan(kZero, {1e9f, 0, 1e9f}).back(), Vec3(9.5f, 0, 13.5f));
}

TEST_F(ProbeGridTest, MoversTakeTurnsAndBadCallsAreHarmless) {
    // Lengths serves the finder once and joins the three path lengths, so "110" means that two
    // movers have a path of one step. By turns one call serves one mover at most, and with the
    // static flag off it serves all three. A path of two steps has the indices 0 and 1, so -1 and
    // 2 give the zero vector and false.
    Script(R"(
        local m = FindPathMgr.Instance
        m.Pause = true
        local movers = {SceneObject.New("a"), SceneObject.New("b"), SceneObject.New("c")}
        m:AddFindPathNode(movers[1], Vec3(0, 0, 0), Vec3(1, 0, 0), false)
        assert(m:FetchNodePath(movers[1]) == nil)
        m:SetMapSize(10, 6)
        for _, mover in ipairs(movers) do m:AddFindPathNode(mover, Vec3(0, 0, 0), Vec3(0.5, 0, 0), false) end
        local function Lengths()
            m:FindPath()
            return #m:FetchNodePath(movers[1]) .. #m:FetchNodePath(movers[2]) .. #m:FetchNodePath(movers[3])
        end
        assert(Lengths() == "100" and Lengths() == "110" and Lengths() == "111")
        for _, mover in ipairs(movers) do m:UpdateNodeDestion(mover, Vec3(0, 0, 0), Vec3(1, 0, 0)) end
        assert(Lengths() == "111" and Lengths() == "211")
        FindPathMgr.enabled_update_to_PerFrame = false
        assert(Lengths() == "222")

        for _, index in ipairs{-1, 2} do
            local position, success = m:FetchNodePathPosition(movers[1], index)
            assert(position == Vec3(0, 0, 0) and success == false)
        end
        m:RemoveFindPathNode(nil)
        m:OnDestroy()
        assert(FindPathMgr.Instance ~= m)
    )");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("寻路地图没有设置长宽"), HasSubstr("移除的寻路对象为空")));
}

TEST_F(ProbeGridTest, AssaultWalksRoundTheBlockAndLeavesTheFinder) {
    finder->SetMapSize(20, 30);
    Start(Task("BTAssaultMove", "'m_moveSpeed': 4, 'm_minDisntance': 1"));
    // The straight way of 8 at speed 4 would take 2 seconds, and the way round the block takes
    // about one more.
    EXPECT_NEAR(Finish(), 3, 0.8);
    EXPECT_THAT(body->position(), IsNear(kZero, 1.5f));
    // The task takes its enemy out of the finder when it ends.
    EXPECT_FALSE(finder->FetchNodePath(enemy->sceneObject()));
}

}  // namespace
