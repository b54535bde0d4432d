/*
 * Runs small behaviour trees, written as text, and checks the status, time, movement and log that
 * come of them. Many tests are tables whose rows each start a new tree, tick it and compare the
 * outcome. What a row needs in battle data or shared variables is set after Start and before the
 * first tick, so that the tasks meet it on entry. Children such as BTWait and BTMove keep running,
 * which shows whether the task around them let them in or stopped them.
 */
#include "ai/tasks/attributes.h"
#include "task_test.h"

// The decorators, the conditions, and the actions that do not move.

namespace {

using DecisionsTest = TaskTest;

constexpr const char* kFlag = "{'variable': 'flag'}";

TEST_F(DecisionsTest, BattleDataIsComparedTheSameWayByConditionAndDecorator) {
    const std::pair<const char*, bool> cases[] = {
        {"'isBigger': true", true},
        {"'isBigger': false", false},
        {"'isBigger': true, 'checkPrecent': 40", false},
        {"'checkPrecent': 40", false},
        {"'isCheckPlayer': true", true},
        {"'isCheckPrecent': false, 'checkNum': 79", true},
        {"'type': 'attack', 'checkNum': 6", true},
        {"'type': 'moveSpeed', 'checkNum': 2.5, 'isBigger': true", true},
        {"'type': 'critRate', 'checkNum': -1", false},
        {"'type': 'critRate', 'checkNum': -1, 'isCheckPrecent': false", true},
        {"'type': 'deadlyHit', 'isBigger': true, 'checkNum': 9", false},
        {"'type': 'None', 'checkNum': -1", false},
    };
    for (const auto& [fields, passes] : cases) {
        Start(Task("BTCheckSelfBattleDataCondi", fields), {0, 0, -8}, {.hp = 200, .attack = 7});
        // 80 of 200 is 40 percent, so "bigger than 40" fails: equality does not pass. The plain
        // number 80 does beat a `checkNum` of 79.
        enemy->battleData->curHp = 80;
        EXPECT_EQ(Tick(), passes ? Success : Failure) << fields;
        // The same fields now go on the decorator. Its child is a wait, so a pass shows as Running
        // where the condition gave Success.
        tree->SetExternalBehavior(TreeOf(Parent("BTCheckSelfBattleData", {Task("BTWait")}, fields)));
        EXPECT_EQ(Tick(), passes ? Running : Failure) << fields;
    }
}

TEST_F(DecisionsTest, GatesAndConditionsAnswerInTheFirstTick) {
    const std::vector<std::string> wait = {Task("BTWait")};
    // The enemy starts 8 away from the hero. A limit of 8.1 lets it pass and the row with 8 does
    // not, so the distance has to be below the limit.
    const std::string near = Task("BTCheckTargetDisCondi", "'toTargetDis': 8.1");
    const std::pair<std::string, TaskStatus> cases[] = {
        {Parent("BTCheckPlayerAlive", wait), Failure},
        {Parent("BTCheckSelfAlive", wait), Failure},
        {Parent("BTRegisterSkill", {near}), Running},
        {Parent("BTCheckTargetDis", wait, "'targetPos': [0, 0, -7.5]"), Running},
        {Parent("BTCheckTargetDis", wait, "'targetPos': [0, 1, -8]"), Failure},
        {Parent("BTConditionalEvaluator", {Task("BTLockTarget")}, "'conditionalTask': " + near), Success},
        {Parent("BTConditionalEvaluator", wait, "'conditionalTask': " + Task("BTCheckCollison")), Failure},
        {near, Success},
        {Task("BTCheckTargetDisCondi", "'toTargetDis': 8"), Failure},
        {Task("BTCheckParamet", "'checkParamet': {'variable': 'number'}, 'float_Check': -1"), Success},
        {Task("BTCheckParamet", "'checkParamet': {'variable': 'number'}"), Failure},
        {Task("BTCheckParamet", "'checkParamet': {'kind': 'SharedInt', 'value': 5}"), Failure},
    };
    for (const auto& [root, status] : cases) {
        Start(root);
        EXPECT_EQ(Tick(), status) << root;
    }

    // The two alive gates open on death: they failed in the rows above, where both were living,
    // and let their child run once both have died. The child is BTStopAttack because a dead
    // enemy's BTWait would fail.
    hero->playerRealDie = true;
    Start(Parent("BTCheckPlayerAlive", {Parent("BTCheckSelfAlive", {Task("BTStopAttack", "'openWait': true")})}));
    enemy->hasDead = true;
    EXPECT_EQ(Tick(), Running);
}

TEST_F(DecisionsTest, RepeatedCountdownRunsOnceATickAndIsWoundUp) {
    const std::string number = "{'variable': 'number'}";
    Start(Parent("BTInit",
                 {Parent("BTSequence",
                         {Task("BTCheckTime", "'checkTime': " + number),
                          Task("BTReSetData", "'SetFloatData': [5, 9], 'ResSetFloatData': [" + number + "]"),
                          Task("BTSetValue", fmt::format("'reSetSharedBoolValue': true, 'SetValue': {}", kFlag))})}));
    Value<SharedFloat>("number") = 2;
    // Three ticks of half a second take the 2 down to 0.5. The fourth uses up the rest, and the
    // sequence reaches its end in that same tick.
    Step(3, 0.5);
    EXPECT_TRUE(Logged(" checkTime.Value:0.5"));
    EXPECT_FALSE(Value<SharedBool>("flag"));
    Step(1, 0.5);
    EXPECT_TRUE(Value<SharedBool>("flag"));
    // The countdown ran in the shared variable itself, and the reset winds it up again. There are
    // two values for one variable, so the 5 is used and the 9 is left over without an error.
    EXPECT_EQ(Value<SharedFloat>("number"), 5);
}

TEST_F(DecisionsTest, TargetPointIsFrozenAtTheFirstEntry) {
    Start(Task("BTCheckTargetDisCondi", "'UseTargetPos': true, 'targetPos': {'variable': 'point'}"));
    Value<SharedVector3>("point") = body->position();
    EXPECT_EQ(Tick(), Success);
    // A task that read the variable again would now measure to the origin, 8 away. The second run
    // still succeeds, so it uses the point from the first.
    Value<SharedVector3>("point") = kZero;
    Again();
    EXPECT_EQ(tree->status(), Success);
}

TEST_F(DecisionsTest, EvaluatorStopsItsChildOnlyWhenItReevaluates) {
    for (const bool reevaluate : {false, true}) {
        Start(Parent("BTConditionalEvaluator", {Task("BTMove")},
                     fmt::format("'reevaluate': {}, 'conditionalTask': {{'kind': 'BTCheckCollison', 'isCollison': {}}}",
                                 reevaluate, kFlag)));
        // The flag has to hold at first, so that the child is moving in both rows before the
        // condition turns false.
        Value<SharedBool>("flag") = true;
        Step(2);
        Value<SharedBool>("flag") = false;
        // Without reevaluation the condition counts at entry alone, and the child walks on. With
        // it, the evaluator fails in the next tick and the enemy must have stopped too.
        EXPECT_EQ(Tick(), reevaluate ? Failure : Running);
        EXPECT_EQ(enemy->IsMoving(), !reevaluate);
    }
}

TEST_F(DecisionsTest, InterruptEndsWithTheGivenStatusAndRunsAgainAfterwards) {
    for (const bool success : {false, true}) {
        const std::string cut = fmt::format("'interruptTasks': ['walk'], 'interruptSuccess': {}", success);
        Start(Parent("BTParallel", {Parent("BTInterrupt", {Task("BTMove")}, "'name': 'walk'"),
                                    Parent("BTSequence", {Task("BTWait"), Task("BTPerformInterruption", cut)})}));
        // The walk would go on, so the end comes from the other branch, which interrupts it after
        // its wait of about a second.
        EXPECT_NEAR(Finish(), 1.05, 0.05);
        EXPECT_EQ(tree->status(), success ? Success : Failure);
        Again();
        // Two passes of about a second each take the enemy from -8 to about -6. If the interrupted
        // walk did not start again, it would still be near -7.
        EXPECT_NEAR(body->position().z, -6, 0.15);
    }
}

TEST_F(DecisionsTest, WeightedRandomSelectorRunsItsChoiceInOrderAroundTheCentre) {
    std::vector<std::string> children;
    // The countdown logs the time that is left, and its first digit tells the children apart. The
    // 500 sees to that: a little less than 1500 still begins with 1, while a little less than 1000
    // would begin with 9.
    for (int i = 1; i <= 5; ++i) children.push_back(Task("BTCheckTime", fmt::format("'checkTime': {}500", i)));
    Start(Parent("BTRandomSelector", children, "'useControlRate': true, 'rangeRate': 150, 'useSeed': true"));
    std::map<char, int> runs;
    for (int pass = 0; pass < 200; ++pass) {
        log.clear();
        Again();
        // The lines differ first in that digit, so sorted lines mean that the children ran in
        // their own order.
        EXPECT_TRUE(std::ranges::is_sorted(log));
        for (const std::string& line : log) ++runs[line.at(line.find(':') + 1)];
    }
    // Child 5 runs in each of the 200 passes, child 3 in about three of five and child 1 in about
    // one of five. The tolerance of 25 is more than three standard deviations for such counts.
    EXPECT_EQ(runs['5'], 200);
    EXPECT_NEAR(runs['3'], 120, 25);
    EXPECT_NEAR(runs['1'], 40, 25);
}

TEST_F(DecisionsTest, SightHeedsConeDistanceAndWalls) {
    const std::string walkers = "'objectLayerMask': ['Walk'], ";
    const std::tuple<std::string, Vec3, bool> cases[] = {
        {walkers, {0, 0, -8}, true},
        {walkers, {0, 0, 8}, false},
        {walkers + "'viewDistance': 5, ", {0, 0, -8}, false},
        {walkers, {-6, 0, -5}, false},
        {walkers + "'fieldOfViewAngle': 120, ", {-6, 0, -5}, true},
        {walkers, {4, 0, -8}, false},
        {walkers + "'ignoreLayerMask': ['Block'], ", {4, 0, -8}, true},
        {walkers + "'usePhysics2D': true, ", {-6, 0, -8}, false},
        {walkers + "'usePhysics2D': true, 'angleOffset2D': -90, ", {-6, 0, -8}, true},
        {"'targetTag': 'MainCamera', ", {0, 0, -8}, false},
    };
    // The box stands halfway between the hero and the place {4, 0, -8}, so it blocks that view
    // alone; the lines from the other places do not cross it.
    AddBox("Block", {2, 1, -4}, {1, 2, 1});
    const std::string common =
        "'offset': [0, 1, 0], 'targetOffset': [0, 1, 0], 'returnedObject': {'variable': 'object'}";
    // The enemy faces along +z. From {-6, 0, -5} the hero is about 50 degrees off that axis:
    // inside a cone of 120, which reaches 60 to each side, but outside the default one.
    for (const auto& [fields, place, seen] : cases) {
        Start(Task("BTCanSeeObj", fields + common), place);
        EXPECT_EQ(Tick(), seen ? Success : Failure) << fields << place.x;
        // Also checks the failing rows, where the hero must not be handed out as the object seen.
        EXPECT_EQ(Value<SharedSceneObject>("object") == hero->sceneObject(), seen);
    }

    Start(Task("BTCanSeeObj", "'targetObjects': {'global': 'all'}, " + common));
    // The first box is nearer than the hero and earlier in the list, but about 27 degrees to the
    // side, while the hero is straight ahead. The last box is behind the enemy, and the null entry
    // must do no harm.
    GlobalVariables().SetValue<SharedSceneObjectList>(
        "all",
        {nullptr, AddBox("Default", {-2, 0, -4}, kOne), hero->sceneObject(), AddBox("Default", {0, 0, -12}, kOne)});
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(Value<SharedSceneObject>("object"), hero->sceneObject());
}

TEST_F(DecisionsTest, SightFindsItsTargetByTagAndAimsAtItsBone) {
    hero->sceneObject()->tag = "Player";
    const Handle<Transform> head = SceneObject::New("Head")->transform();
    head->SetParent(hero->transform());
    head->SetLocalPosition({0, 1.9f, 0});
    // The wall is 1 high and halfway to the hero. From an eye at 1, the line to the head at 1.9
    // passes over it at 1.45, while the line to the hero's feet meets it at 0.5.
    AddBox("Block", {0, 0.5f, -4}, {4, 1, 1});
    const Handle<SceneObject> behind = AddBox("Default", {0, 0, -12}, kOne);

    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"'targetTag': 'Player', ", false},
        {"'targetTag': 'Player', 'useTargetBone': true, 'targetBone': 'Head', ", true},
    };
    for (const auto& [fields, seen] : cases) {
        Start(Task("BTCanSeeObj", fields + "'offset': [0, 1, 0], 'targetObject': {'variable': 'object'}"));
        // The preset object is behind the enemy, so the first row has a target that it cannot see.
        // The last row can succeed only if the tag takes precedence over this object.
        Value<SharedSceneObject>("object") = behind;
        EXPECT_EQ(Tick(), seen ? Success : Failure) << fields;
    }
}

TEST_F(DecisionsTest, WaitsTakeTheirTime) {
    const std::pair<std::string, double> cases[] = {
        {Task("BTWait"), 1.04},
        {Task("BTWait", "'randomWait': true, 'randomWaitMin': 2, 'randomWaitMax': 2"), 2.04},
        {Task("BTStopAttack"), 0.02},
        {Task("BTStopAttack", "'openWait': true, 'waitSeconds': 0.51"), 0.52},
        {Task("BTLookAt", "'lookAtCostTime': 0.51"), 0.52},
        {Task("BTLookAt", "'isAlwaysLook': true"), 0.02},
    };
    for (const auto& [root, seconds] : cases) {
        Start(root);
        EXPECT_NEAR(Finish(), seconds, 0.01) << root;
        // The second run has to take as long as the first, so the timers must start afresh on
        // entry. A time of 0.51 ends at 0.52, since the tasks are looked at in ticks of 0.02.
        EXPECT_NEAR(Again(), seconds, 0.01) << root;
        EXPECT_EQ(tree->status(), Success);
    }

    Start(Task("BTWait"));
    Step(25);
    tree->SetEnabled(false);
    Advance(2);
    tree->SetEnabled(true);
    // The 25 steps used 0.5 of the 1.04 seconds. The 2 seconds while the tree was off must not
    // count, so 0.54 are left.
    EXPECT_NEAR(Finish(), 0.54, 0.01);
}

TEST_F(DecisionsTest, SkillTriggerAttacksAfterTheWholeSecondsOfTheWarning) {
    for (const auto& [warning, seconds] : {std::pair(800, 0.02), {2500, 2.02}}) {
        Start(Task("BTSkillTrigger"));
        // The warning is in milliseconds and is cut to whole seconds: 800 gives 0 and 2500 gives
        // 2, with one tick on top in both rows.
        enemy->battleData->curSkill->showLineTime = warning;
        // The attack has to point at the hero for the hit that is expected below.
        enemy->LookAt(kZero);
        EXPECT_NEAR(Finish(), seconds, 0.021);
        Advance(4);
        EXPECT_THAT(TakeEvents(), testing::Contains("hit " + enemy->name() + ">hero"));
    }
}

TEST_F(DecisionsTest, StopBehaviorPicksTheTreeOfItsGroupOrElseTheFirst) {
    // Group 5 belongs to the second tree, so that one is paused. No tree here was given group 7,
    // and the choice falls back to the first, which then pauses itself.
    for (const int group : {5, 7}) {
        Start(Parent("BTSequence", {Task("BTStopBehavior", fmt::format("'group': {}, 'pauseBehavior': true", group)),
                                    Task("BTWait")}));
        const Handle<BehaviorTree> second = enemy->sceneObject()->Add<BehaviorTree>();
        second->group = 5;
        second->SetExternalBehavior(TreeOf(Task("BTWait")));
        Step();
        EXPECT_EQ(second->isPaused(), group == 5);
        EXPECT_EQ(tree->isPaused(), group == 7);
    }
}

TEST_F(DecisionsTest, TestTasksLogAndAnswer) {
    Start(Parent("BTSequence",
                 {Task("BTSuccesTest"), Parent("BTSelector", {Task("BTFailTest"), Task("BTRunningTest")})}));
    EXPECT_EQ(Tick(), Running);
    // The sequence moves on after the success and the selector after the failure, so all three
    // tasks log in this order within one tick.
    EXPECT_THAT(TakeErrors(), ElementsAre("成功", "失败", "运行中"));
}

TEST_F(DecisionsTest, BadDataIsLoggedAndFailsTheTaskWithTheEnemyUnharmed) {
    // The first row has too few values for its targets, which is an error, unlike a surplus. In
    // the last row 3e38 still fits a float, so the input passes as finite and it is the computed
    // position that has to be checked.
    const std::pair<std::string, const char*> cases[] = {
        {Task("BTReSetData", "'ResSetFloatData': [1, 2], 'SetFloatData': [1]"), "SetFloatData"},
        {Task("BTCheckParamet"), "checkParamet"},
        {Task("BTJumpMove", "'cutJumpingAbility': 0"), "cutJumpingAbility"},
        {Task("BTJumpGravityMove", "'speed': 0"), "speed 0"},
        {Task("BTMoveCurve"), "no keys"},
        {Task("BTBrokenLineMove", "'m_Directons': []"), "m_Directons"},
        {Task("BTAStarMove"), "no AStar"},
        {Task("BTSnakeHorizontalMove", "'cosSpeed': 3e38, 'UseTargetPos': true, 'sharedTargetPos': [3e38, 0, 0]"),
         "not finite"},
    };
    for (const auto& [root, message] : cases) {
        Start(root);
        EXPECT_EQ(Tick(), Failure) << root;
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(message)));
        // A task that fails must do so before it moves the enemy or switches its collider off.
        EXPECT_THAT(body->position(), IsNear(Vec3(0, 0, -8), 0.01f));
        EXPECT_TRUE(enemy->sceneObject()->Get<CapsuleCollider>()->enabled());
    }
}

TEST_F(DecisionsTest, TaskFailsWithoutPlayerOrCapsuleAndRecovers) {
    Service<Data>().playerControl = nullptr;
    Start(Parent("BTInit", {Task("BTMove")}));
    Step(5);
    // Five ticks give a single message, so the missing player is not reported again in each tick.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no player")));
    Service<Data>().playerControl = hero;
    Step();
    // The same tree goes on once the player is back; nothing has to be started again.
    EXPECT_TRUE(enemy->IsMoving());

    enemy->sceneObject()->Get<CapsuleCollider>()->Destroy();
    // The tree is set anew, so that its task has to look for the capsule that has just been
    // destroyed.
    tree->SetExternalBehavior(TreeOf(Task("BTWait")));
    EXPECT_EQ(Tick(), Failure);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no CapsuleCollider")));
}

TEST_F(DecisionsTest, ActionsOfADeadEnemyFail) {
    for (const char* kind : {"BTWait",
                             "BTLockTarget",
                             "BTSkillTrigger",
                             "BTPerformInterruption",
                             "BTMove",
                             "BTFollow",
                             "BTPingPongMove",
                             "BTSnakeHorizontalMove",
                             "BTSnakeVerticalMove",
                             "BTRotate",
                             "BTRotateAngle",
                             "BTLookAt",
                             "BTJumpMove",
                             "BTJumpToRapidFall",
                             "BTParabolicJump",
                             "BTRandomHide",
                             "BTRandomShow",
                             "BTForwardMove",
                             "BTSprintMove",
                             "BTBrokenLineMove",
                             "BTRadomMove",
                             "BTAStarFindPath"}) {
        Start(Task(kind));
        // Death comes after the start but before the first tick, so each action has to notice it
        // on entry.
        enemy->hasDead = true;
        EXPECT_EQ(Tick(), Failure) << kind;
        // The jumping actions must not leave their animation flag set when they refuse to start.
        EXPECT_FALSE(enemy->animator->GetBool("Jump")) << kind;
    }
}

TEST_F(DecisionsTest, PackerRefusesABadTreeWithItsPlace) {
    const std::pair<std::string, const char*> cases[] = {
        {Task("BTMove", "'moveSped': 1"), "root.moveSped: BTMove has no such field"},
        {Task("BTForwardMove", "'moveDir_': 'Up'"), "root.moveDir_: expected one of Right, Left, Forward, Back"},
        {Task("BTWait", "'waitTime': {'variable': 'ids'}"), "root.waitTime: the variable \"ids\" is no SharedFloat"},
        {Task("BTSprintMove", "'moveEffect': ['fx/none']"), "root.moveEffect[0]"},
        {Parent("BTInit", {Task("BTWait"), Task("BTWait")}), "one child, not 2"},
        {Parent("BTConditionalEvaluator", {Task("BTWait")}), "needs its conditionalTask"},
        {Parent("BTConditionalEvaluator", {Task("BTWait")}, "'conditionalTask': " + Task("BTWait")), "BTWait is no"},
        {Task("BTPerformInterruption", "'name': 'a', 'interruptTasks': ['a']"), "is no BTInterrupt"},
    };
    // The variable `ids` is there for the row that asks for it as a float: it exists, but has the
    // wrong kind.
    for (const auto& [root, message] : cases) {
        const std::string text =
            "{'kind': 'TreeAsset', 'variables': {'ids': {'kind': 'SharedIntArr', 'value': [1]},"
            "'skills': {'kind': 'ShareSkillList', 'value': {'skillList': [2], 'f': 1}}}, 'root': " +
            root + "}";
        // The error is expected while the asset is supplied, before any tree runs, and has to name
        // both the asset and the place in it.
        EXPECT_THAT(ErrorOf([&] {
                        Supply({{"assets/behavior/bad.json", ReplaceAll(text, "'", "\"")}});
                    }),
                    testing::AllOf(HasSubstr("behavior/bad"), HasSubstr(message)));
    }
}

TEST_F(DecisionsTest, AttributesOfOneClassShareTheirLastName) {
    const RangeAttribute speed(0, 2.5f, "speed");
    const RangeAttribute height(1, 9, "height");
    const RangeIntAttribute count(1, 3, "count");
    // The name is shared by the class, so constructing `height` after `speed` renames both, while
    // `max` stays with each object. `count` is of another class and neither takes their name nor
    // changes it.
    EXPECT_EQ(speed.name(), "height");
    EXPECT_EQ(speed.max, 2.5f);
    EXPECT_EQ(count.name(), "count");
}

}  // namespace
