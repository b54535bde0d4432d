/*
 * Fires shots along z in a small arena and checks where they end, whom they hit and what they
 * leave behind. A case sets up the shared skill or the hero's battle data, fires, steps the world
 * until the bullet is collected, and then compares the log of events. Taking that log empties it,
 * so a later check in the same case sees just what happened since the last one. The later cases
 * hold on to bullets across collection, reuse of their objects and the end of a battle.
 */
#include "battle/projectiles/bullet_manager.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/stage/blood_manager.h"
#include "core/pools/object_pool_manager.h"
#include "support/arena_test.h"

namespace {

class BulletTest : public ArenaTest {
protected:
    /// Along z from the hero's muzzle.
    Ref<Bullet> Fire(Role target = nullptr) {
        const BulletManager::Shot shot{skill->effect, hero, skill, kForward};
        if (target) {
            // A target selects the overload that can track it. Without one the zero vector is
            // passed, and the shot flies by its direction.
            BulletManager::Create<Bullet>(shot, target);
        } else {
            BulletManager::Create<Bullet>(shot, kZero);
        }
        // The new bullet is taken to be the last one in flight, so nothing else may be launched
        // between the creation and this line.
        return Flying().back();
    }

    /// Where the projectile was last seen.
    Vec3 FlyToItsEnd(const Ref<Bullet>& bullet) {
        Vec3 last;
        // The position is read before each step, because the object may be gone or reused after
        // the step that collects the bullet. The result can therefore lie one step short of the
        // true end, which the tolerances below allow for. A bullet that is never collected would
        // keep this loop running.
        for (; !bullet->collected(); Step()) last = bullet->transform->position();
        return OnGround(last);
    }

    SkillRef skill = NewSkill();
};

TEST_F(BulletTest, ItEndsInTheFirstEnemyOrPiercesEachOnce) {
    AddEnemy({0, 0, 4});
    AddEnemy({0, 0, 8});
    FlyToItsEnd(Fire());
    EXPECT_THAT(TakeEvents(), ElementsAre("hit hero>enemy1"));

    hero->battleData->pierce = true;
    // At 1000 the bullet covers both distances almost at once, so the order of the hits must come
    // from distance and not from the frame in which each enemy is reached.
    for (const float speed : {3.0f, 1000.0f}) {
        skill->attr->bulletSpeed = speed;
        FlyToItsEnd(Fire());
        EXPECT_THAT(TakeEvents(), ElementsAre("hit hero>enemy1", "hit hero>enemy2")) << speed;
    }
}

TEST_F(BulletTest, AnEnemysPassesItsOwnSideAndEndsAtAShield) {
    AddEnemy({0, 0, 4});
    const Enemy shooter = AddEnemy({0, 0, 8});
    shooter->Attack(nullptr);
    // The shot starts at z 8 and must pass enemy1 at z 4 on its way to the hero.
    FlyToItsEnd(Flying().at(0));
    // The shield is 0.2 deep around z 2, so a shot from the far side meets it at 2.1. Last seen up
    // to a step of about 0.2 earlier, the bullet is somewhere from 2.1 to 2.3.
    AddBox("MySurroundDefense", {0, 1, 2}, {1, 2, 0.2f});
    shooter->Attack(nullptr);
    EXPECT_NEAR(FlyToItsEnd(Flying().at(0)).z, 2.2f, 0.11f);
    EXPECT_THAT(TakeEvents(), ElementsAre("trigger 1 enemy2", "hit enemy2>hero", "trigger 1 enemy2"));
}

TEST_F(BulletTest, ACatapultPointIsTwoBounces) {
    // The nearest next enemy is 4 away from the first, then 3, then 2. The fourth is thus well
    // within reach of a further bounce, and its absence from the log shows that the bounces have
    // run out.
    for (const Vec3 place : {Vec3(0, 0, 4), Vec3(4, 0, 4), Vec3(4, 0, 7), Vec3(4, 0, 9)}) AddEnemy(place);
    skill->attr->catapult = 1;
    FlyToItsEnd(Fire());
    EXPECT_THAT(TakeEvents(), ElementsAre("hit hero>enemy1", "hit hero>enemy2", "hit hero>enemy3"));
}

TEST_F(BulletTest, BlocksAndWallsEndItReflectItOrSendItHome) {
    AddBox("Water", {0, 1, 3}, {1, 2, 1});
    AddBox("Block", {0, 1, 6}, {1, 2, 1});
    // Water does not stop the shot. The block around z 6 is 1 deep, so its near face is at 5.5.
    EXPECT_NEAR(FlyToItsEnd(Fire()).z, 5.5f, 0.25f);
    skill->ignoreBlock = true;
    EXPECT_NEAR(FlyToItsEnd(Fire()).z, 15, 0.25f);
    skill->attr->reflect = 1;
    // One reflection turns the shot at the wall at 15 and lets it cross the arena to the opposite
    // wall at -15.
    EXPECT_NEAR(FlyToItsEnd(Fire()).z, -15, 0.25f);

    skill->flyBack = true;
    const Ref<Bullet> boomerang = Fire();
    // The hero moves after the shot, so an end near him shows that the bullet returns to where he
    // is now and not to where he fired.
    hero->transform()->SetPosition({6, 0, 0});
    EXPECT_THAT(FlyToItsEnd(boomerang), IsNear(hero->GetPos(), 1.2f));
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(BulletTest, AnExplosionSparesTheDirectHitTheHiddenAndTheFar) {
    // With a range of 3 around the impact, the enemy 2 to the right is caught and the one 5 away
    // is not. The one 2 to the left is in range but hidden. The direct victim must appear once,
    // not again for the blast.
    for (const float x : {0.0f, 2.0f, -2.0f, 5.0f}) AddEnemy({x, 0, 6});
    Script("enemy3:SetVisible(false, true)");
    skill->boomRange = 3;
    FlyToItsEnd(Fire());
    EXPECT_THAT(TakeEvents(), ElementsAre("hit hero>enemy1", "hit hero>enemy2"));
}

TEST_F(BulletTest, ItsRadiusHitsWhatItsRayMisses) {
    AddEnemy({1.2f, 0, 6});
    for (const float radius : {1.1f, 1.3f}) {
        skill->colliderRadius = radius;
        FlyToItsEnd(Fire());
        // The comparison gives 0 or 1, which is the expected number of hits: the enemy stands 1.2
        // beside the path.
        EXPECT_EQ(TakeEvents().size(), radius > 1.2f);
    }
}

TEST_F(BulletTest, ItTracksOnlyALivingTarget) {
    const Enemy target = AddEnemy({8, 0, 10});
    skill->attr->trackingFactor = 99;
    const Ref<Bullet> bullet = Fire(target);
    Step(10);
    const Vec3 bent = bullet->dir;
    EXPECT_GT(bent.x, 0.05f);
    target->hasDead = true;
    Step(10);
    // The direction is compared exactly, since even a slight turn after the target's death would
    // be wrong.
    EXPECT_EQ(bullet->dir, bent);
}

TEST_F(BulletTest, SlowedToAStopItLivesThirtySecondsOfGameTime) {
    hero->battleData->bulletSpeed = 5;
    skill->addBulletSpeed = -300;
    const Ref<Bullet> bullet = Fire();
    Advance(29);
    EXPECT_NEAR(bullet->transform->position().z, 8, 0.2f);
    GlobalManager::SetPause(true);
    // Five paused seconds must not count: 29 + 1.1 is just over thirty, while 29 + 5 would have
    // ended the bullet before the next check.
    Advance(5);
    GlobalManager::SetPause(false);
    EXPECT_FALSE(bullet->collected());
    Advance(1.1);
    EXPECT_TRUE(bullet->collected());
}

TEST_F(BulletTest, OnceCollectedItLeavesItsObjectToTheNextOne) {
    // Without speed the bullet stays at the muzzle, so its age alone can end it.
    skill->attr->bulletSpeed = 0;
    const Ref<Bullet> old = Fire();
    Advance(20);
    Script("old = ScriptPoolManager.scriptList[1]; ScriptPoolManager.CollectScript(old)");
    EXPECT_EQ(ObjectPoolManager::ParkedCount("trail"), 1);

    const Ref<Bullet> next = Fire();
    ASSERT_EQ(next->sceneObject(), old->sceneObject());
    // The collected script still refers to the object that the next bullet now uses. Updating,
    // clearing or collecting it again must not touch that object.
    Script("old:Update(); old:Clear(); ScriptPoolManager.CollectScript(old)");
    // Had the second bullet inherited the first one's 20 seconds, it would be past thirty by now.
    Advance(20);
    EXPECT_TRUE(next->sceneObject()->activeSelf());
    EXPECT_THAT(next->transform->position(), IsNear(hero->Muzzle()->position()));
}

TEST_F(BulletTest, ItsRadiusMeetsNoEnemyOnceTheRosterIsGone) {
    AddEnemy({0.8f, 0, 6});
    skill->colliderRadius = 1;
    const Ref<Bullet> bullet = Fire();
    roster->sceneObject()->Destroy();
    Step();
    // The starting point is read one step after the destruction, so the distance compared is
    // travelled wholly without a roster.
    const float before = bullet->transform->position().z;
    Step(5);
    EXPECT_GT(bullet->transform->position().z, before + 0.5f);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(BulletTest, TheRunnerKeepsEachCollectionThatAScriptWouldReplaceWithAnotherKind) {
    const Ref<Bullet> bullet = Fire();
    // Nil, a plain table and an object of another type are refused with an error, and the
    // collection stays in place. Assigning the same collection back is allowed. The search for the
    // message is a plain one, as the dot would otherwise match any character.
    Script(R"(
        for _, name in ipairs({"scriptPool", "scriptList", "bulletShell", "surroundQueue", "surroundDefenseQueue",
                               "surroundLightsaberQueue"}) do
            local old = ScriptPoolManager[name]
            local ok, message = pcall(function() ScriptPoolManager[name] = nil end)
            assert(not ok and message:find("ScriptPoolManager." .. name .. " must be a ", 1, true), message)
            assert(not pcall(function() ScriptPoolManager[name] = {5} end))
            assert(not pcall(function() ScriptPoolManager[name] = Bytes(2) end))
            ScriptPoolManager[name] = old
            assert(ScriptPoolManager[name] == old)
        end)");
    const Vec3 start = bullet->transform->position();
    Step(2);
    EXPECT_GT(bullet->transform->position().z, start.z);
    Script("GlobalManager.inBattle = false");
    EXPECT_TRUE(bullet->collected());
}

TEST_F(BulletTest, EndingABattleTakesEveryStepThoughOneFails) {
    const Ref<Bullet> first = Fire(), second = Fire();
    lua().globals().Set("crate", Template(R"({"name": "crate"})"));
    // Both the extra bullet and the shell entry refer to a template, which the clean-up refuses to
    // handle. They account for the two errors expected below, and the real bullets and the blood
    // must still be dealt with.
    Script(R"(
        local ghost = Bullet.New()
        ghost.sceneObject = crate
        ScriptPoolManager.scriptList:Add(ghost)
        ScriptPoolManager.bulletShell[crate] = 0
        BloodManager.ShowBlood(Vec3(0, 0, 2), 1, true, false, 1)
        GlobalManager.inBattle = false)");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("is a template"), HasSubstr("is a template")));
    EXPECT_TRUE(first->collected() && second->collected());
    EXPECT_THAT(Flying(), IsEmpty());
    EXPECT_EQ(Service<BloodManager>().meshIndex(), 0);
}

}  // namespace
