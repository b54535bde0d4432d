/*
 * Checks how enemies' behavior trees are queued, paused, replaced and cleared. Three enemies load
 * the same small tree, and Running steps the game and writes one mark for each enemy in each
 * frame. As one tree starts in a frame, the marks show the order of the queue.
 */
#include "ai/behavior_tree_manager.h"
#include "support/arena_test.h"

namespace {

class TreeManagerTest : public ArenaTest {
protected:
    TreeManagerTest()
        : ArenaTest({{"assets/behavior/dash.json", R"({"kind": "TreeAsset", "root": {"kind": "BTSequence", "children": [
              {"kind": "BTWait"}, {"kind": "BTSprintMove", "moveEffect": ["fx/trail"]}]}})"}}) {
        for (int i = 0; i < 3; ++i) enemies.push_back(AddEnemy(Vec3(3 * i + 2, 0, -8)));
        // This puts the trees in the queue, and none runs until a frame is stepped.
        for (const Enemy enemy : enemies) enemy->AddAI("dash", true);
    }

    /// After each of so many frames, which trees run.
    std::string Running(int frames) {
        std::string text;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            for (const Enemy enemy : enemies) {
                // An enemy that was destroyed gives "-", just like one whose tree is stopped.
                text += enemy && enemy->sceneObject()->Get<BehaviorTree>()->isRunning() ? "x" : "-";
            }
            text += " ";
        }
        return text;
    }

    std::vector<Enemy> enemies;
};

TEST_F(TreeManagerTest, TreesStartOneAFrameAndStopAtOnce) {
    EXPECT_EQ(Running(3), "x-- xx- xxx ");
    GlobalManager::SetPause(true);
    EXPECT_EQ(Running(1), "--- ");
    enemies[2]->StartAI();
    EXPECT_EQ(Running(1), "--x ") << "the queue is served during a pause too";

    GlobalManager::SetPause(false);
    GlobalManager::SetPause(true);
    GlobalManager::SetPause(false);
    // The second enemy leaves the queue but its turn still passes, so the third starts in the
    // third frame. Pausing twice has not queued any tree twice.
    enemies[1]->StopAI();
    EXPECT_EQ(Running(5), "x-- x-- x-x x-x x-x ");

    enemies[0]->sceneObject()->Destroy();
    Step();
    GlobalManager::SetEnabledBT(false);
    GlobalManager::SetEnabledBT(true);
    EXPECT_EQ(Running(2), "-x- -xx ");
}

TEST_F(TreeManagerTest, NewTreeEndsTheRunningTasksAndStartsAfresh) {
    Advance(1.5);
    const Enemy enemy = enemies[0];
    EXPECT_TRUE(enemy->IsMoving() && enemy->transform()->Find("trail"));
    enemy->AddAI("dash", true);
    // The new tree begins with its wait again, so the enemy stands still at 0.9 seconds and moves
    // at 1.2.
    Advance(0.9);
    EXPECT_FALSE(enemy->IsMoving() || enemy->transform()->Find("trail"));
    Advance(0.3);
    EXPECT_TRUE(enemy->IsMoving());
}

TEST_F(TreeManagerTest, ClearingDetachesEverythingAndLeavesAWorkingManager) {
    enemies[1]->AddAI("missing", true);
    Step();
    // Drops the errors about the tree that does not exist, so that the check below sees those of
    // the clearing alone.
    TakeErrors();
    GlobalManager::BehaviorTreeClear();
    EXPECT_THAT(TakeErrors(), ElementsAre("item name:enemy2item.ExternalBehavior  is null ,please check"));
    enemies[2]->AddAI("dash", true);
    EXPECT_EQ(Running(2), "--x --x ");
    Advance(1.2);
    EXPECT_TRUE(enemies[2]->IsMoving());
}

}  // namespace
