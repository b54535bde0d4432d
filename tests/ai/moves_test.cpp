/*
 * Runs single movement tasks of a behaviour tree on a live enemy and measures where it ends, how
 * long it took and what state it is left in. Most tests are tables: a row's task text goes to
 * Start, which begins the tree from a given place, then Finish, Advance, Step or Tick lets time
 * pass before the body, animator, collider, effects or drawn shapes are read. Rows of one test
 * share the fixture, so a moved hero, an added box or a script switch carries over to later rows.
 * Drawn shapes are compared as sorted text.
 */
#include "ai/astar/astar.h"
#include "ai/astar/astar_manager.h"
#include "ai/debug_cubes.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "ai/tasks/behavior_tree_helper.h"
#include "ai/tasks/curve_move.h"
#include "battle/stage/map_manager.h"
#include "core/event_center.h"
#include "engine/physics/character_controller.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "support/picture.h"
#include "task_test.h"

namespace {

// Adds readings of the enemy to the inherited fixture, which supplies hero, enemy, body, tree and
// peak.
class MovesTest : public TaskTest {
protected:
    MovesTest() {
        // Arrivals are measured without the hero's body in the way.
        hero->controller()->SetDetectCollisions(false);
        // Landings of other roles are not counted, so a rise in the counter means that the enemy
        // itself has reported the end of a jump.
        Service<EventCenter>().jumpEnd = [this](Role role) { landings += role == enemy ? 1 : 0; };
    }

    // Degrees about the vertical axis. The tests expect a heading toward -x to read as 270, not
    // -90, so expected values must be written in the range from 0 to 360.
    float Yaw() const { return body->eulerAngles().y; }
    bool Jumping() const { return enemy->animator->GetBool("Jump"); }
    bool Solid() const { return enemy->sceneObject()->Get<CapsuleCollider>()->enabled(); }

    // Keys are pairs of time and height: up to 3 at half a second and back to 0 at one second. It
    // is a fragment of a task's options, so further options are appended with a leading comma.
    const std::string arc = "'curveMove': [[0, 0], [0.5, 3], [1, 0]]";
    int landings = 0;
};

std::string Place(Vec3 point) {
    // So that a hair below zero reads as zero.
    const auto rounded = [](float value) { return std::round(value * 100) / 100 + 0.0f; };
    return fmt::format("({:.2f} {:.2f} {:.2f})", rounded(point.x), rounded(point.y), rounded(point.z));
}

// One expected run: the task text, the place where the body ends with its tolerance, and the
// duration that Finish returns with its own tolerance. Rows that leave out the last field accept a
// tenth of a second either way.
struct Trip {
    std::string root;
    Vec3 end;
    float slack;
    double seconds;
    double secondsSlack = 0.1;
};

TEST_F(MovesTest, GroundMovesEndWhereAndWhenTheyShould) {
    const std::string aside = "'UseTargetPos': true, 'sharedTargetPos': [5, 0, -8]";
    // The enemy sets out from (0 0 -8), so times follow from distance and speed. The first
    // ping-pong row covers 7 units at speed 4, which takes 1.75 s. The first random move goes 2.76
    // along both x and z, about 3.9 units at 45 degrees, which is close to 2 s at speed 2. A
    // follow row with no time ends where it began.
    const Trip trips[] = {
        {Task("BTMove"), {0, 0, -1.1f}, 0.05f, 6.9},
        {Task("BTMove", "'moveSpeed': 8"), kZero, 0.05f, 3},
        {Task("BTFollow"), kZero, 1.5f, 4.8, 1.3},
        {Task("BTFollow", "'checkMaxDistancs': 15"), {0, 0, -8}, 0.01f, 0},
        {Task("BTPingPongMove", "'moveSpeed': 4, 'pingPongTimes': 0"), {0, 0, -1}, 0.1f, 1.75},
        {Task("BTPingPongMove", "'moveSpeed': 4"), {0, 0, -7}, 0.1f, 3.3},
        {Task("BTPingPongMove", "'moveSpeed': 4, 'pingPongTimes': 2, " + aside), {4, 0, -8}, 0.1f, 2.6},
        {Task("BTSnakeHorizontalMove"), kZero, 1.1f, 1.5, 1},
        {Task("BTForwardMove"), {0, 0, -4}, 0.25f, 0.42},
        {Task("BTForwardMove", "'moveDir_': 'Left'"), {-4, 0, -8}, 0.25f, 0.42},
        {Task("BTForwardMove", "'moveDir_': 'Right', 'moveSpeed': 1"), {3, 0, -8}, 0.05f, 3},
        {Task("BTSprintMove"), {0, 0, -4.1f}, 0.1f, 2.8},
        {Task("BTSprintMove", "'isBaseOnSelf': false, 'accelerator': 50, 'maxSpeed': 2, " + aside),
         {3.9f, 0, -8},
         0.1f,
         2},
        {Task("BTRadomMove", "'rangeMaxAngle': 0, 'rotationSpeed': 50, 'moveSpeed': 2"), {2.76f, 0, -5.24f}, 0.1f, 2},
        {Task("BTRadomMove"), {0, 0, -8}, 0.5f, 5},
        {Task("BTMoveCurve", "'type': 'LeftOrRight', 'curveMove': [[0, 0.02]], 'overTime': 1"), {-1, 0, -8}, 0.03f, 1},
        {Task("BTMoveCurve", "'type': 0, 'curveMove': [[0, 4]], 'isLockInPos': true, 'LockInPos': [2, 9]"),
         {2, 0, 4},
         0.01f,
         3},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.root);
        Start(trip.root);
        EXPECT_NEAR(Finish(), trip.seconds, trip.secondsSlack);
        EXPECT_EQ(tree->status(), Success);
        EXPECT_THAT(body->position(), IsNear(trip.end, trip.slack));
        // The moving state is expected to be cleared when a task ends, except after the curve
        // move, which leaves it set. A new row with another task is held to the cleared state.
        EXPECT_EQ(enemy->IsMoving(), Contains(trip.root, "BTMoveCurve"));
    }
}

// The start lies off the hero's axis, so a task that turned toward the hero would show a yaw other
// than 0. Waiting 2.5 s is longer than the dash forward normally needs, so Running there means
// that the task is held back, not slow. The ban is set after each Start and before any time
// passes.
TEST_F(MovesTest, RoleThatMayNotMoveNeitherMovesNorTurns) {
    for (const char* kind : {"BTMove", "BTFollow", "BTPingPongMove", "BTSnakeHorizontalMove", "BTSnakeVerticalMove",
                             "BTRotate", "BTRotateAngle", "BTLookAt", "BTForwardMove", "BTSprintMove", "BTRadomMove"}) {
        Start(Task(kind), {5, 0, -8});
        enemy->DontMove(true);
        Advance(2.5);
        EXPECT_EQ(tree->status(), Running) << kind;
        EXPECT_THAT(body->position(), IsNear(Vec3(5, 0, -8), 0.01f)) << kind;
        EXPECT_EQ(Yaw(), 0) << kind;
        EXPECT_FALSE(enemy->IsMoving()) << kind;
    }
}

TEST_F(MovesTest, MoveFollowsItsTargetAndThePlayerOnceThatIsGone) {
    Start(Task("BTMove", "'targetTransfrom': {'variable': 'target'}"));
    const Handle<SceneObject> mark = SceneObject::New("mark");
    mark->transform()->SetPosition({9, 0, -8});
    // The task reads its target through the tree's shared variable. With the mark straight to the
    // right and a speed of one unit a second, one second brings the enemy from x 0 to x 1, facing
    // right.
    Value<SharedTransform>("target") = mark->transform();
    Advance(1);
    EXPECT_THAT(body->position(), IsNear(Vec3(1, 0, -8), 0.05f));
    EXPECT_THAT(enemy->GetForward(), IsNear(kRight, 0.01f));
    // With the mark gone the variable no longer leads to a living transform, and the same running
    // task must turn to the hero at the origin instead of failing or stopping.
    mark->Destroy();
    Finish();
    EXPECT_THAT(body->position(), IsNear(kZero, 1.1f));
}

TEST_F(MovesTest, VerticalSnakeRisesWithoutItsControllerAndLands) {
    Start(Task("BTSnakeVerticalMove"), {0, 3, -8}, {.kind = "MoveEnemyControl"});
    Advance(0.4);
    // The two controller checks belong together: it is off while the task moves the body itself,
    // and has to be on again at the end for whatever moves the enemy next.
    EXPECT_FALSE(enemy->controller()->enabled());
    EXPECT_THAT(body->position(), IsNear(Vec3(0, 1.75f, -8), 0.1f));
    Finish();
    EXPECT_THAT(body->position(), IsNear(kZero, 1.1f));
    EXPECT_TRUE(enemy->controller()->enabled());
}

TEST_F(MovesTest, TurnsEndWithinTwoDegrees) {
    // Each row holds the task, the yaw before, the yaw after and the seconds. A start within two
    // degrees of the aim ends at once, also across the wrap: from 359.6 to 0.3 is a turn of only
    // 0.7 degrees. The relative row adds its 90 degrees to the starting 10 and so ends at 100; the
    // row with 30 turns 90 degrees in 3 s, thirty a second.
    const std::tuple<std::string, float, float, double> cases[] = {
        {Task("BTRotate", "'rotateSpeed': 5, 'aimPos': {'variable': 'point'}"), 0, 270, 0.76},
        {Task("BTRotate", "'alwaysAim': true"), 270.5f, 270.5f, 0},
        {Task("BTRotateAngle", "'isOnBasisRota': true"), 10, 100, 8.9},
        {Task("BTRotateAngle", "'sharedRotateAngle': 30"), 0, 90, 3},
        {Task("BTRotateAngle", "'angle': 0.3"), 359.6f, 359.6f, 0},
    };
    for (const auto& [root, from, to, seconds] : cases) {
        Start(root, {5, 0, 0});
        // The heading is set after Start and before the first frame, so the task's first look at
        // the enemy already finds it.
        body->SetEulerAngles({0, from, 0});
        EXPECT_NEAR(Finish(), seconds, 0.15) << root;
        EXPECT_NEAR(Yaw(), to, 2.1f) << root;
    }
    Start(Task("BTLookAt", "'isAlwaysLook': true"), {5, 0, 0});
    Step();
    EXPECT_THAT(enemy->GetForward(), IsNear(-kRight));
}

// Distances are chosen so that a move which ignored the obstacle would end far beyond it. The
// 20-unit sprint from z 9 would reach 29, but must stop at 13.5; the 12-unit dash from z -5 would
// reach 7, but must stop at the block.
TEST_F(MovesTest, ProbingMovesHeedWalls) {
    Start(Task("BTForwardMove", "'moveDir_': 'Back', 'isHitWall': {'variable': 'flag'}"), {5, 0, -12});
    Finish();
    EXPECT_TRUE(Value<SharedBool>("flag"));
    EXPECT_NEAR(body->position().z, -14.5f, 0.15f);

    Start(Task("BTSprintMove", "'sprintDis': 20, 'accelerator': 5"), {5, 0, 9});
    Finish();
    EXPECT_NEAR(body->position().z, 13.5f, 0.15f);

    // Its probe does not meet blocks: only the contact ends the dash.
    AddBox("Block", {-5, 1, 0}, {2, 2, 2});
    for (const char* kind : {"EnemyControl", "MoveEnemyControl"}) {
        Start(Task("BTSprintMove", "'sprintDis': 12, 'accelerator': 5"), {-5, 0, -5}, {.kind = kind});
        // The frame limit ends the loop even if the contact never comes, and the status check then
        // fails. The controller is also pushed forward by hand, and is tested first because an
        // enemy need not have one.
        for (int frame = 0; frame < 150 && Tick() == Running; ++frame) {
            if (enemy->controller()) enemy->controller()->SimpleMove(kForward);
        }
        EXPECT_EQ(tree->status(), Success) << kind;
        // The block reaches from z -1 to 1, so -1.5 is half a unit in front of its near face.
        EXPECT_NEAR(body->position().z, -1.5f, 0.25f) << kind;
    }

    Start(Task("BTBrokenLineMove", "'m_Directons': [45], 'm_MoveSpeed': 5"), {7, 0, 0});
    Advance(1.5);
    EXPECT_EQ(tree->status(), Running);
    // From (7 0 0) the origin lies at yaw 270, and the 45 degrees of the option are added to that.
    // This heading points toward -x and +z, hence the falling x.
    EXPECT_NEAR(Yaw(), 315, 0.1f);
    EXPECT_LT(body->position().x, 7);

    Start(Task("BTRadomMove", "'rotationSpeed': 50, 'moveDistans': 0"), {5, 0, 14});
    // Expected turns in the order of the runs. The heading is put back to 10 before each rerun, so
    // a turn of 90 reads as 100 and one of 180 as 190, and no error adds up.
    for (const float turned : {180, 180, 90, 180}) {
        body->SetEulerAngles({0, 10, 0});
        Again();
        EXPECT_NEAR(Yaw(), 10 + turned, 2);
    }
}

TEST_F(MovesTest, JumpsLandWhereAndWhenTheyShould) {
    hero->transform()->SetPosition({4, 0, 4});
    // The number beside each trip is a lower bound for the highest point reached. With
    // 'cutJumpingAbility' 2 the target (8 0 0) becomes (4 0 0): its coordinates are halved, not
    // the way from the start. 'UpOrDownJumpDis' is a distance along z from the start, so 4 leads
    // from -8 to -4. The row whose target is the starting place takes no time, yet still has to
    // report a landing.
    const std::pair<Trip, float> jumps[] = {
        {{Task("BTJumpMove", "'moveSpeed': 10"), {3.4f, 0, 3.4f}, 0.55f, 1.4, 0.3}, 1.5f},
        {{Task("BTJumpMove",
               "'moveSpeed': 10, 'useTargetPos': true, 'sharedTargetPos': [8, 0, 0], 'offSet': 0,"
               "'cutJumpingAbility': 2"),
          {4, 0, 0},
          0.55f,
          1.2,
          0.3},
         1.5f},
        {{Task("BTJumpMove", "'useTargetPos': true, 'sharedTargetPos': [4, 0, -8], 'offSet': 0"), {4, 0, -8}, 0.01f, 0},
         0},
        {{Task("BTJumpGravityMove", "'speed': 6"), {4, 0, 4}, 1, 1.85}, 4.8f},
        {{Task("BTJumpGravityMove", "'speed': 6, 'UpOrDownJumpDis': 5"), {4, 0, -3}, 0.15f, 2}, 4.8f},
        {{Task("BTJumpToRapidFall", "'jumpHeight': 20, 'heightPointPasueTime': 1"), {4, 0, 4}, 1, 1.65, 0.15}, 18.9f},
        {{Task("BTMoveCurve", arc), {4, 0, 4}, 1, 0.98}, 2.9f},
        {{Task("BTMoveCurve", arc + ", 'UpOrDownJumpDis': 4"), {4, 0, -4}, 0.1f, 1}, 2.9f},
    };
    for (const auto& [trip, height] : jumps) {
        SCOPED_TRACE(trip.root);
        Start(trip.root, {4, 0, -8});
        // Reset after Start, so that only landings of this row's jump are counted.
        landings = 0;
        EXPECT_NEAR(Finish(), trip.seconds, trip.secondsSlack);
        EXPECT_THAT(body->position(), IsNear(trip.end, trip.slack));
        // Much stricter than the trip's own slack: however loose the landing place is, the enemy
        // must stand exactly on the ground.
        EXPECT_NEAR(body->position().y, 0, 1e-5f);
        EXPECT_GE(peak, height);
        EXPECT_GE(landings, 1);
        EXPECT_TRUE(Solid() && !Jumping());
    }
}

// The ban comes in mid-air, 0.4 s into the jump. The task must then succeed soon, on the ground
// and less than 4 of the 12 units on its way, with collider and animator restored. Once the ban is
// lifted, a rerun of the same tree has to reach the hero, so nothing of the broken jump may
// linger.
TEST_F(MovesTest, FreezeBringsAJumpDownAndTheNextOneFliesAgain) {
    for (const std::string& root :
         {Task("BTJumpMove", "'moveSpeed': 8"), Task("BTJumpGravityMove", "'speed': 5"), Task("BTJumpToRapidFall"),
          Task("BTMoveCurve", "'curveMove': [[0, 0], [1, 3], [2, 0]]")}) {
        SCOPED_TRACE(root);
        Start(root, {0, 0, -12});
        Advance(0.4);
        EXPECT_TRUE(Jumping());
        enemy->DontMove(true);
        EXPECT_LT(Finish(), 1.1);
        EXPECT_EQ(tree->status(), Success);
        EXPECT_NEAR(body->position().y, 0, 1e-5f);
        EXPECT_LT(body->position().z, -8);
        EXPECT_TRUE(Solid() && !Jumping());

        enemy->DontMove(false);
        Again();
        EXPECT_THAT(body->position(), IsNear(kZero, 1));
    }
}

TEST_F(MovesTest, CurveJumpOutlastsItsTimeOutAndBacksOutOfABlock) {
    AddBox("Block", {0, 1, -4}, {2, 2, 2});
    Start(Task("BTMoveCurve", "'curveMove': [[0, 0], [1, 3], [2, 0]], 'overTime': 1, 'UpOrDownJumpDis': 4"));
    EXPECT_NEAR(Finish(), 1, 0.05);
    // The time-out of 1 s falls on the top of a two-second curve, so the task ends while the body
    // is still close to its peak of 3.
    EXPECT_GT(body->position().y, 2.5f);
    tree->EnableBehavior();
    Step();
    EXPECT_EQ(Tweens::ActiveCount(), 2);

    Start(Task("BTMoveCurve", arc + ", 'UpOrDownJumpDis': 4"));
    Finish();
    Advance(1);
    // The text is matched as it stands, so it has to be changed together with the message that the
    // task logs.
    EXPECT_TRUE(Logged("中途打断，强制停止在某一个点"));
    // The jump aims at z -4, the middle of the block, whose near face is at -5. The enemy must be
    // set down in front of that face, and gets one more second after the task's end for it.
    EXPECT_THAT(body->position(), IsNear(Vec3(0, 0, -5.85f), 0.15f));
}

/// The shapes that are drawn, as text: "cube (x y z) size colour" and "line (x y z) (x y z) colour".
std::vector<std::string> Gizmos() {
    const auto name = [](Color color) {
        const std::pair<Color, const char*> names[] = {{DebugCubes::kBlue, "blue"},
                                                       {DebugCubes::kRed, "red"},
                                                       {DebugCubes::kCyan, "cyan"},
                                                       {DebugCubes::kYellow, "yellow"},
                                                       {kWhite, "white"}};
        // Colours are matched exactly. One that is not in the table reads as "other", so it turns
        // up as a plain mismatch in the compared text.
        const auto* known = std::ranges::find(names, color, &std::pair<Color, const char*>::first);
        return known == std::end(names) ? "other" : known->second;
    };
    std::vector<std::string> shapes;
    for (const std::unique_ptr<SceneObject>& object : Service<World>().objects()) {
        // A shape that exists but is switched off counts as not drawn.
        if (object->name != "Gizmo" || !object->activeInHierarchy()) continue;
        if (const Handle<MeshRenderer> cube = object->Get<MeshRenderer>()) {
            // Only the x scale is read, so a cube that is not equally long on all sides would not
            // be noticed. A cube's colour sits in its renderer's property block, a line's in the
            // renderer itself.
            shapes.push_back(fmt::format("cube {} {:.2f} {}", Place(object->transform()->position()),
                                         object->transform()->localScale().x,
                                         name(cube->propertyBlock().GetColor("_Color"))));
        } else {
            const Handle<LineRenderer> line = object->Get<LineRenderer>();
            shapes.push_back(fmt::format("line {} {} {}", Place(line->GetPosition(0)), Place(line->GetPosition(1)),
                                         name(line->startColor)));
        }
    }
    // The order of objects in the world is no part of the expectation. Duplicates stay in the
    // list, so a shape drawn twice does not match one expected once.
    std::ranges::sort(shapes);
    return shapes;
}

// Has to give the very text that Gizmos builds. The ends are not interchangeable: the same line
// drawn from the other end is a different string.
std::string Line(Vec3 from, Vec3 to, const char* color) {
    return fmt::format("line {} {} {}", Place(from), Place(to), color);
}

std::string Cube(Vec3 center, float size, const char* color) {
    return fmt::format("cube {} {:.2f} {}", Place(center), size, color);
}

/// What each case draws, two frames after it has started with the switch on.
struct GizmoCase {
    std::string root;
    // A function rather than a list, because many shapes hang on the body's position, which is
    // known only after the frames have run.
    std::function<std::vector<std::string>()> shapes;
    // Does nothing by default, since calling an empty std::function would throw.
    std::function<void()> prepare = [] {};
};

class GizmosTest : public MovesTest {
protected:
    static AStarManager& Paths() { return *AStarManager::Instance(); }

    /// Each case draws nothing with the switch off, and its shapes with it on.
    void ExpectDrawings(std::span<const GizmoCase> cases, Vec3 start) {
        // The switch is off in the first round and on in the second, and stays on afterwards. The
        // picture checks that follow a call rely on that.
        for (const bool asked : {false, true}) {
            // A bool is formatted as true or false, which Lua reads as its own literals.
            Script(fmt::format("BTConst.isShowGizmos = {}", asked));
            for (const auto& [root, shapes, prepare] : cases) {
                SCOPED_TRACE(root);
                Start(root, start);
                prepare();
                Step(2);
                std::vector<std::string> expected = asked ? shapes() : std::vector<std::string>();
                std::ranges::sort(expected);
                EXPECT_EQ(Gizmos(), expected);
            }
        }
    }
};

TEST_F(GizmosTest, DesignersSeeWhatTheMovesAreAboutWhenTheyAskForIt) {
    hero->transform()->SetPosition({4, 0, 4});
    const Vec3 start(4, 0, -8);
    const auto raised = [this](float height) { return body->position() + kUp * height; };
    const float probe = 1.5f;  // One ahead of the capsule.

    const GizmoCase cases[] = {
        {Task("BTJumpMove", "'moveSpeed': 10"),
         [&] {
             const Vec3 landing(3.4f, 0, 3.4f);
             return std::vector{Cube(landing, 1, "blue"), Line(start, body->position(), "yellow"),
                                Line(start, landing, "yellow")};
         }},
        {Task("BTJumpGravityMove"),
         [&] {
             return std::vector{Cube({4, 0, 4}, 1, "blue")};
         }},
        {Task("BTJumpToRapidFall", "'jumpHeight': 20"),
         [&] {
             // The apex stands halfway between the start at z -8 and the hero at z 4, which is -2,
             // at the full jump height.
             const Vec3 apex(4, 20, -2);
             return std::vector{Cube({4, 0, -2}, 0.5f, "yellow"), Cube(apex, 0.5f, "yellow"),
                                Cube({4, 0, 4}, 0.5f, "yellow"), Line(body->position(), apex, "yellow"),
                                Line(apex, {4, 0, 4}, "yellow")};
         }},
        {Task("BTForwardMove"),
         [&] {
             return std::vector{Cube({4, 0, -3}, 1, "white"), Line(raised(0.5f), {4, 0, -3}, "red")};
         }},
        {Task("BTSprintMove", "'UseTargetPos': true, 'sharedTargetPos': [4, 0, 0]"),
         [&] {
             return std::vector{Cube({4, 0, 0}, 1, "red"),
                                Line(raised(0.5f), body->position() + kForward * 5.0f, "cyan"),
                                Line(raised(0.5f), raised(0.5f) + kForward * 1.5f, "cyan")};
         }},
        {Task("BTBrokenLineMove", "'m_Directons': [0]"),
         [&] { return std::vector{Line(raised(0.25f), raised(0.25f) + kForward * probe, "white")}; }},
        // The wander tasks ask only for the global switch.
        {Task("BTRadomMove", "'showGizmos': false, 'rangeMaxAngle': 0"),
         [&] { return std::vector{Line(raised(0.25f), raised(0.25f) + body->forward() * probe, "white")}; }},
        {Task("BTJumpMove", "'showGizmos': false"), [] { return std::vector<std::string>(); }},
        // Its drawing is for a tool that nobody has.
        {Task("BTMoveCurve", arc), [] { return std::vector<std::string>(); }},
    };
    ExpectDrawings(cases, start);

    // They last while the task runs, and show in the picture.
    Start(Task("BTJumpGravityMove", "'speed': 2"), start);
    Step(2);
    // Lit from one side, the cube is a darker blue.
    const auto blue = [](Color color) { return color.b > 0.3f && color.r < 0.1f && color.g < 0.1f; };
    // The unit cube is centred on the ground, so a height of 0.5 is its top face.
    EXPECT_TRUE(blue(Picture().AtWorld({4, 0.5f, 4})));
    Finish();
    Step();
    EXPECT_THAT(Gizmos(), IsEmpty());
    EXPECT_FALSE(blue(Picture().AtWorld({4, 0.5f, 4})));
}

TEST_F(GizmosTest, DesignersSeeThePathsAndTheTestsWhenTheyAskForIt) {
    hero->transform()->SetPosition({4, 0, 4});
    const Vec3 start(4, 0, -8);
    // Two cells to the unit.
    Paths().IniteAStarMapData(20, 30, {2, 3}, 2);
    Paths().SetAllObstacle(Paths().SetMapSize(Paths().mapSizeX, Paths().mapSizeY));
    FindPathMgr::Instance()->SetMapSize(20, 30);
    const auto givePath = [this] {
        // The component is added switched off and the path is handed over directly. Cell
        // coordinates are halved to get world ones: (8 -12) is drawn at (4 0 -6). It works on the
        // enemy that Start has set up, so it has to run after Start and before the first frame.
        enemy->sceneObject()->Add<AStar>()->SetEnabled(false);
        Paths().SendAStarPosToBTree(enemy->sceneObject(),
                                    MakeList<Ref<AStarPoint>>({AStarPoint::New(8, -8, 2), AStarPoint::New(8, -12, 2)}));
    };
    /// Two edges and a rim of six steps, five long.
    const auto cone = [](Vec3 eye, Vec3 ahead, Vec3 side) {
        // A point on the rim, at an angle from the middle of the view. At 30 degrees it lies about
        // 4.33 ahead and 2.5 to the side. Segments run from the negative side to the positive, as
        // the compared text depends on direction.
        const auto rim = [&](int degrees) {
            const float angle = static_cast<float>(degrees) * kDegToRad;
            return eye + (ahead * std::cos(angle) + side * std::sin(angle)) * 5.0f;
        };
        std::vector shapes = {Line(eye, rim(-30), "white"), Line(eye, rim(30), "white")};
        for (int degrees = -30; degrees < 30; degrees += 10)
            shapes.push_back(Line(rim(degrees), rim(degrees + 10), "white"));
        return shapes;
    };
    const std::string sight = "'fieldOfViewAngle': 60, 'viewDistance': 5";

    const GizmoCase cases[] = {
        {Task("BTAStarMove", "'maxMoveTime': 9"),
         [] {
             return std::vector{Cube({1, 0, 1.5f}, 0.5f, "red"), Cube({4, 0, -4}, 0.5f, "yellow"),
                                Cube({4, 0, -6}, 0.5f, "yellow")};
         },
         givePath},
        {Task("BTAStarMove", "'maxMoveTime': 9, 'showGizmos': false"), [] { return std::vector<std::string>(); },
         givePath},
        // However far the search has come.
        {Task("BTAStarFindPath"),
         [] {
             return std::vector{Cube({1, 0, 2}, 1, "white")};
         }},
        {Task("BTAssaultMove"),
         [] {
             return std::vector{Cube({4, 0, 4}, 1, "white")};
         }},
        // The conditions draw as they test, here once a frame.
        {Parent("BTInit", {Task("BTCheckTargetDisCondi", "'UseTargetPos': true, 'targetPos': [9, 9, 9]")}),
         [&] {
             return std::vector{Line(start, {4, 0, 4}, "red")};
         }},
        {Parent("BTInit", {Task("BTCheckTargetDisCondi", "'showGizmos': false")}),
         [] { return std::vector<std::string>(); }},
        {Parent("BTInit", {Task("BTCanSeeObj", sight + ", 'offset': [0, 1, 0], 'showGizmos': false")}),
         [&] { return cone(start + kUp, kForward, kRight); }},
        // In the x-y plane, along the object's up axis turned a quarter round toward -x.
        {Parent("BTInit", {Task("BTCanSeeObj", sight + ", 'usePhysics2D': true, 'angleOffset2D': 90")}),
         [&] { return cone(start, -kRight, -kUp); }},
    };
    ExpectDrawings(cases, start);

    // Several at once, in the picture.
    Start(Parent("BTParallel",
                 {Task("BTAStarMove", "'maxMoveTime': 9"), Parent("BTInit", {Task("BTCheckTargetDisCondi")}),
                  Parent("BTInit", {Task("BTCanSeeObj", sight)})}),
          start);
    givePath();
    Step(2);
    // This is the top face of a half-unit cube centred on the ground. Shading changes the
    // brightness, so yellow is recognised by strong red and green with hardly any blue.
    const Color seen = Picture().AtWorld({4, 0.25f, -4});
    EXPECT_TRUE(seen.r > 0.3f && seen.g > 0.3f && seen.b < 0.1f) << "a yellow cell";
}

TEST_F(MovesTest, CurveMoveTellsWhetherAWallOrABlockLiesBetweenTwoPoints) {
    AddBox("Block", {0, 1, 0}, {2, 2, 2});
    AddBox("Water", {6, 1, 0}, {2, 2, 2});
    Step();
    // The block blocks from both sides, while water does not. A segment that stops at x -2, one
    // short of the block's face, is free, and so is one without length. The row from z 13 to 20
    // meets the wall at the map's edge.
    const std::tuple<Vec3, Vec3, bool> cases[] = {
        {{-3, 1, 0}, {3, 1, 0}, true},   {{3, 1, 0}, {-3, 1, 0}, true},  {{-3, 1, 0}, {-2, 1, 0}, false},
        {{3, 1, 0}, {9, 1, 0}, false},   {{0, 1, 13}, {0, 1, 20}, true}, {{-3, 1, 5}, {3, 1, 5}, false},
        {{-3, 1, 0}, {-3, 1, 0}, false},
    };
    for (const auto& [from, to, blocked] : cases)
        EXPECT_EQ(BTMoveCurve::RayTest(from, to), blocked) << Place(from) << Place(to);
}

TEST_F(MovesTest, HopEndsNearTheOriginAndANewOneReplacesTheOld) {
    Start(Task("BTParabolicJump", "'m_maxHeight': 2"));
    Advance(0.5);
    tree->DisableBehavior(false);
    // The rerun must take the full time of a hop, not what was left of the one broken off after
    // half a second.
    EXPECT_NEAR(Again(), 1.02, 0.03);
    EXPECT_NEAR(peak, 2, 0.05f);
    const Vec3 end = body->position();
    // The end is random in the sense that both coordinates may be positive or both negative, but
    // never mixed. Taking absolute values then lets one expected place serve for both cases.
    EXPECT_GT(end.x * end.z, 0);
    EXPECT_THAT(Vec3(std::abs(end.x), end.y, std::abs(end.z)), IsNear(Vec3(3, 0, 3), 2.9f));
    EXPECT_FALSE(Jumping());
}

TEST_F(MovesTest, JumpTweensEndWhenTheEnemyIsSwitchedOff) {
    for (const std::string& root : {Task("BTParabolicJump", "'m_maxHeight': 2"), Task("BTMoveCurve", arc)}) {
        SCOPED_TRACE(root);
        Start(root);
        Advance(0.3);
        tree->SetEnabled(false);
        enemy->sceneObject()->SetActive(false);
        body->SetPosition({7, 1, 7});
        // One second is longer than what remains of the jump, so a tween that was still alive
        // would have moved the body away from the place set by hand. The comparison is therefore
        // exact.
        Advance(1);
        EXPECT_EQ(body->position(), Vec3(7, 1, 7));

        enemy->sceneObject()->SetActive(true);
        tree->SetEnabled(true);
        // Back on, the broken jump is closed within one tick: the enemy drops from height 1 to the
        // ground where it is, and is not drawn back to its old course.
        EXPECT_EQ(Tick(), Success);
        EXPECT_THAT(body->position(), IsNear(Vec3(7, 0, 7)));
    }
}

TEST_F(MovesTest, EffectsDoNotPileUp) {
    // The numbers are the effects present after the first, second and third run of the same tree.
    // What matters is that they do not grow from run to run.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {Task("BTForwardMove", "'moveEffect': ['a', null, 'b']"), {0, 0, 0}},
        {Task("BTForwardMove", "'moveEffect': ['a']"), {1, 0, 1}},
        {Task("BTJumpToRapidFall", "'jumpHeight': 5, 'jumpEffect': ['a']"), {1, 1, 1}},
        {Task("BTMoveCurve", arc + ", 'jumpEffect': [null, 'a'], 'fallEffect': ['b']"), {2, 2, 2}},
    };
    for (const auto& [root, counts] : cases) {
        Start(root, {5, 0, -12});
        for (const int count : counts) {
            Again();
            EXPECT_EQ(EffectCount(), count) << root;
        }
        // Taking the tree away must clear the effects that its tasks still hold, within one frame.
        tree->SetExternalBehavior(nullptr);
        Step();
        EXPECT_EQ(EffectCount(), 0) << root;
    }

    Start(Task("BTSprintMove", "'moveEffect': ['a'], 'effectPointName': 'muzzle'"));
    Step();
    const Handle<SceneObject> effect = body->Find("RotRoot/muzzle/effect")->sceneObject();
    EXPECT_TRUE(effect->activeSelf());
    Finish();
    // The handle taken during the dash is read again here: the effect is switched off, not
    // destroyed.
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(MovesTest, HiddenEnemyComesBackOnAFreeSpotOrWhereItWas) {
    for (const bool anyFree : {true, false}) {
        // The first round covers x from 0 to 12 and leaves the negative side free. The second adds
        // -12 to 0 while the first box still stands, so no free spot remains and the enemy must
        // return to where it vanished.
        AddBox("Water", {anyFree ? 6 : -6, 0, 0}, {12, 1, 40});
        Start(Parent("BTSequence", {Task("BTRandomHide"), Task("BTWait"), Task("BTRandomShow", "'m_MoveDistance': 9")}),
              {5, 0, -8});
        const Handle<Renderer> model = enemy->sceneObject()->Add<MeshRenderer>();
        Advance(0.5);
        EXPECT_TRUE(enemy->animator->GetBool("Disappear"));
        // The animation starts well before the enemy counts as hidden; collider and scale follow
        // only with the hidden state.
        EXPECT_FALSE(enemy->_hide);
        Advance(1);
        EXPECT_TRUE(enemy->_hide && !Solid());
        EXPECT_EQ(body->localScale(), kZero);

        Finish();
        EXPECT_EQ(tree->status(), Success);
        EXPECT_TRUE(!enemy->_hide && Solid() && model->enabled());
        EXPECT_EQ(body->localScale(), kOne);
        EXPECT_TRUE(anyFree ? body->position().x < -1 : Distance(body->position(), Vec3(5, 0, -8)) < 0.01f);
    }
}

TEST_F(MovesTest, VanishingWaitsWhileTheEnemyIsAsleep) {
    Start(Task("BTRandomHide"));
    // The script names the enemy through this global, so it has to be set before the script runs.
    lua().globals().Set("sleeper", enemy);
    Script(R"(
        local event = SkillEvent.New()
        event.buffModel.buffType, event.buffModel.times, event.buffModel.duration = eBuffType.Sleep, 1, 3000
        sleeper:AttachEventBuff(hero, nil, event, 0, nil))");
    Advance(2);
    EXPECT_EQ(enemy->animator->speed, 0);
    EXPECT_FALSE(enemy->_hide);

    // Sleep holds the vanishing back instead of cancelling it: 3 s asleep and about 1 s to vanish
    // make 4, of which 2 have already passed.
    EXPECT_NEAR(Finish(), 2, 0.1);
    EXPECT_EQ(enemy->animator->speed, 1);
    EXPECT_TRUE(enemy->_hide);
}

TEST_F(MovesTest, CrossingCheckBringsBackWhoHasLeftTheMap) {
    const Handle<Transform> corner = SceneObject::New("corner")->transform();
    corner->SetPosition({6, 0, 6});
    corner->SetForward(kRight);
    Service<MapManager>().mapCornersArr[2] = corner;
    // Pairs of the place before and after the check. The corner at x 6 faces right: 3 beyond it
    // the enemy is put back to x 6 with its z kept, while 1 beyond is still tolerated. Whoever has
    // fallen far below the ground is put on the corner itself.
    const std::pair<Vec3, Vec3> cases[] = {
        {{9, 0, 5}, {6, 0, 5}}, {{7, 0, 6}, {7, 0, 6}}, {{2, 0, 6}, {2, 0, 6}}, {{2, -11, 6}, {6, 0, 6}}};
    for (const auto& [from, to] : cases) {
        const Role stray = AddEnemy(from);
        // The empty entry in front must be skipped without keeping the stray behind it from being
        // handled.
        BehaviorTreeHelper::CrossingMapCheck(MakeList<Role>({nullptr, stray}));
        EXPECT_EQ(stray->GetPos(), to);
    }
}

}  // namespace
