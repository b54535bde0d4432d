/*
 * Plays whole fights rather than single calls. The first walks the hero from obstacle to victory,
 * the second records a fight frame by frame and replays it from its seed, and the rest interrupt a
 * crowded fight at its first hit. The interruption is a piece of script that runs inside the hit
 * itself, while bullets, waves and surrounding objects are still in use. After it the tests check
 * that nothing moves, is left over or fires late, and that a new battle can start.
 */
#include "battle/projectiles/script_pool_manager.h"
#include "battle/stage/map_manager.h"
#include "core/game_main.h"
#include "core/hooks.h"
#include "engine/scene/clock.h"
#include "script/lua_manager.h"
#include "support/arena_test.h"

namespace {

using testing::Contains;
using MainRoad = ArenaTest;

TEST_F(MainRoad, TheHeroWalksRoundABlockStopsAndKillsUntilTheGateOpens) {
    AddBox("Block", {0, 1, 3}, {3, 2, 1});
    const Enemy first = AddEnemy({3, 0, 12}, {.hp = 20});
    const Enemy second = AddEnemy({-6, 0, 12}, {.hp = 10, .attack = 7});
    roster->lockObj = SceneObject::New("marker");
    hero->battleData->moveSpeed = 6;
    hero->battleData->hitBackDis = 0.5f;
    ArmHero();

    // The block around z 3 is 1 deep, so its face is at 2.5, and the hero stops at 2 although two
    // seconds at speed 6 would take him much further. He still counts as moving while he pushes
    // against it.
    HoldStick({0, 1}, 2);
    EXPECT_THAT(hero->GetPos(), IsNear(Vec3(0, 0, 2), 0.05f));
    EXPECT_TRUE(hero->IsMoving());
    while (hero->GetPos().x < 2.5f) HoldStick({1, 0}, kFrame);
    while (hero->GetPos().z < 5) HoldStick({0, 1}, kFrame);
    // No event has been logged so far, because the hero does not attack while he walks.
    EXPECT_THAT(TakeEvents(), IsEmpty());

    ReleaseStick();
    // From about (2.5, 5) the first enemy is some 7 away and the second about 11.
    EXPECT_EQ(roster->lockEnemy, first);
    second->LookAt(hero->GetPos());
    second->Attack(nullptr);
    Advance(1);
    // The first hit has pushed the enemy back from z 12, and the marker has followed it.
    EXPECT_GT(first->GetPos().z, 12.3f);
    EXPECT_THAT(roster->lockObj->transform()->position(), IsNear(first->GetPos() + kUp * 0.2f, 0.3f));
    Advance(3);

    std::vector<std::string> events = TakeEvents();
    // The triggers are dropped since their number depends on timing. The hits and deaths have a
    // fixed order: the enemy with 20 hit points takes two hits, the one with 10 takes one.
    std::erase_if(events, [](const std::string& event) { return event.starts_with("trigger"); });
    EXPECT_THAT(events, ElementsAre("hit hero>enemy1", "hit enemy2>hero", "hit hero>enemy1", "dead enemy1",
                                    "hit hero>enemy2", "dead enemy2", "cleared"));
    // One hit of 7 from the second enemy is what the hero has lost.
    EXPECT_EQ(hero->battleData->curHp, 93);
    EXPECT_EQ(hero->playerData()->monsterKillCount, 2);
    EXPECT_FALSE(roster->lockObj->activeSelf());

    Advance(6);
    EXPECT_FALSE(first || second);
    EXPECT_THAT(Flying(), IsEmpty());
}

/// A fight with everything in it that draws lots: tracking, random points, heals and the camera's shake.
std::vector<std::string> TraceOfAFight(uint64_t seed) {
    TestWorld world;
    // The seed has to be set before the restart, and the arena built after it, so that everything
    // random in the fight draws from that seed.
    world.config.seed = seed;
    world.Restart();
    Arena arena(world);
    const SkillRef fan = arena.NewSkill();
    Arena::AddWave(fan, 100, 20, 2);
    fan->attr->trackingFactor = 50;
    fan->attr->reflect = fan->attr->catapult = 1;
    arena.ArmHero(fan);
    arena.hero->battleData->hitBackDis = 0.3f;

    const SkillRef rain = arena.NewSkill(eAttackType::RandomArea, "OtherBulletThrow");
    rain->random->amout = 4;
    rain->boomRange = 3;
    for (int i = 0; i < 6; ++i) arena.AddEnemy(MapManager::GetRandomPos(), {.id = 3, .attack = 1, .skill = rain});

    std::vector<std::string> trace;
    for (int frame = 0; frame < 600; ++frame) {
        // At frames 0, 200 and 400 the hero walks a little and the enemies attack, which keeps the
        // fight going. Holding the stick also steps the world, and those steps are not recorded
        // one by one.
        if (frame % 200 == 0) {
            arena.HoldStick({1, 1}, 0.4);
            arena.ReleaseStick();
            for (const Enemy enemy : *arena.roster->enemys) enemy->Attack(nullptr);
        }
        world.Step();
        // One sum stands for all positions of the frame. Adding floats in another order may change
        // the last bits, so even a change in the order of bullets or enemies can show up.
        Vec3 sum = arena.hero->GetPos() + GameMain::mainCamera()->transform()->position();
        for (const Ref<Bullet>& bullet : Arena::Flying()) sum += bullet->transform->position();
        for (const Enemy enemy : *arena.roster->enemys) sum += enemy->GetPos();
        // Hexadecimal output loses no bits, which decimal rounding would.
        trace.push_back(fmt::format("{:a} {:a} {:a}", sum.x, sum.y, sum.z));
        std::ranges::move(arena.TakeEvents(), std::back_inserter(trace));
    }
    EXPECT_THAT(world.TakeErrors(), IsEmpty());
    return trace;
}

TEST(Replay, OneSeedGivesOneFightBitForBit) {
    const std::vector<std::string> trace = TraceOfAFight(7);
    // A death in the trace proves that there was a real fight to compare. The other seed below
    // proves that the seed matters, so the equality is not due to a fight without chance.
    EXPECT_THAT(trace, Contains(testing::StartsWith("dead enemy")));
    EXPECT_EQ(trace, TraceOfAFight(7));
    EXPECT_NE(trace, TraceOfAFight(8));
}

/// A crowded fight, whose first hit runs a piece of script.
class Interrupted : public ArenaTest {
protected:
    // Gives the scene loader a minimal scene with a host in it, so that the test that changes to
    // scene 0 has something to start.
    Interrupted()
        : ArenaTest(
              {{"builtin/scene/main.json", R"({"objects": [{"name": "ui", "components": [{"kind": "GameMain"}]}]})"}}) {
    }

    void FightUntil(const std::string& interruption) {
        const SkillRef skill = NewSkill();
        AddWave(skill, 0, 0, 2);
        AddWave(skill, 700, 0);
        skill->attr->attackTimes = 6;
        skill->attr->catapult = 1;
        skill->attr->pierce = true;
        skill->boomRange = 4;
        ArmHero(skill);
        hero->battleData->surroundSkills->Add(NewSkill(eAttackType::Surround, "MySurroundBullet"));
        hero->attachSurroundBullet(hero->battleData);
        hero->bulletShell = skill->effect;
        // With 10000 hit points the enemies survive, so the fight is still in full swing when the
        // interruption comes.
        for (const float z : {7.0f, 8.0f, 9.0f}) AddEnemy({0, 0, z}, {.hp = 10000})->Attack(nullptr);

        // The hook removes itself before anything else, so the interruption runs once even if it
        // leads to more hits. The names of its parameters can be used in the script passed in. The
        // printed word is what the loop below waits for.
        Script("function AfterHit(attacker, victim, skill, bullet) AfterHit = nil; print('interrupting'); " +
               interruption + " end");
        StepUntil([&] { return Logged("interrupting"); });
    }
};

TEST_F(Interrupted, ByAPauseNothingMovesUntilItEnds) {
    FightUntil("GlobalManager.pause = true");
    const Ref<Bullet> last = Flying().back();
    const Vec3 stood = last->transform->position();
    TakeEvents();
    // Forty seconds are longer than a bullet's thirty seconds of life, so the last one would be
    // gone if its time ran on during the pause.
    Advance(40);
    EXPECT_EQ(last->transform->position(), stood);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    Script("GlobalManager.pause = false");
    Advance(1);
    EXPECT_THAT(TakeEvents(), Contains("hit hero>enemy1"));
}

TEST_F(Interrupted, ByTheEndOfTheBattleNothingIsLeftOrFiredLater) {
    FightUntil("GlobalManager.inBattle = false");
    // The one hit is the one that ran the interruption. The blast, the bounces and the other
    // bullets must not add another.
    EXPECT_THAT(TakeEvents(), Contains(testing::StartsWith("hit")).Times(1));
    // Gives waves still waiting the time to fire, if the end of the battle had not dropped them.
    Advance(2);
    EXPECT_THAT(Flying(), IsEmpty());
    for (const char* name : {"bullet", "trail", "SurroundParent"}) EXPECT_FALSE(SceneObject::Find(name)) << name;
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Interrupted, ByANewBattleTheOldOnesWavesAreDroppedAndOneRunnerSteps) {
    FightUntil("GlobalManager.inBattle = false; GlobalManager.inBattle = true; hero.battleData.fireRate = 1e6");
    // Without a usable skill, and with a huge interval between attacks, the hero fires nothing
    // new. A second hit could then come only from the old battle.
    hero->battleData->curSkill = NewSkill(eAttackType::None);
    Advance(2);
    EXPECT_THAT(TakeEvents(), Contains(testing::StartsWith("hit")).Times(1));

    hero->CreateLineBullet(roster->lockEnemy, nullptr, -kForward, NewSkill());
    const Vec3 from = Flying().at(0)->transform->position();
    // Ten steps at the default speed make 2 units. A runner left over from the old battle would
    // move the bullet a second time in each step and double that.
    Step(10);
    EXPECT_THAT(Flying().at(0)->transform->position(), IsNear(from - kForward * 2.0f));
    hero->attachSurroundBullet(hero->battleData);
    EXPECT_TRUE(SceneObject::Find("SurroundParent"));
}

TEST_F(Interrupted, ByChangeSceneTheHostEndsAndTheStartUpRunsAgain) {
    // Static so that the start-up routine needs no capture, and set to zero here because it keeps
    // its value if the test is run again in the same process.
    static int starts;
    starts = 0;
    Service<CoreHooks>().startUp = [](Handle<GameMain>) -> Routine {
        ++starts;
        co_return;
    };
    // Even a scene that does not exist is left for: the battle ends first.
    EXPECT_THAT(ScriptError("Util.ChangeScene(5)"), HasSubstr("5"));
    EXPECT_FALSE(GlobalManager::inBattle());
    // The failed change has already ended the battle, so it is started again before the fight is
    // set up.
    GlobalManager::SetInBattle(true);

    FightUntil("Util.ChangeScene(0)");
    // The hero, the roster and the script host have all gone with the old scene, although the call
    // came from a script inside a hit.
    EXPECT_FALSE(hero || roster || Lua::LuaManager::instance() || GlobalManager::inBattle());
    Advance(6);
    EXPECT_EQ(starts, 1);

    Util::ClearAllPool();
    // A second arena in the same world shows that a fight can be set up and won after the change.
    Arena next(static_cast<TestWorld&>(*this));
    next.AddEnemy({0, 0, 5}, {.hp = 10});
    next.ArmHero();
    Advance(1);
    EXPECT_THAT(next.TakeEvents(), Contains("cleared"));
}

// Takes as its parameter the piece of script that is run in the middle of the first hit.
class Hostile : public Interrupted, public testing::WithParamInterface<const char*> {};

TEST_P(Hostile, TheRulesMayTakeAwayWhateverTheyAreHanded) {
    FightUntil(GetParam());
    Advance(3);
    // The battle may already be over or its parts destroyed. Ending it must work all the same and
    // take away the bullets that remain.
    GlobalManager::SetInBattle(false);
    Advance(3);
    EXPECT_THAT(Flying(), IsEmpty());
    // An empty list passes too. The one error accepted is the one that the last script raises
    // itself, so a failure caused by a missing object is not tolerated.
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("a broken rule")));
}

// The scripts name the hook's own parameters, such as bullet and victim, as well as the global
// hero and roster, and take them away while the hit is still being worked on.
INSTANTIATE_TEST_SUITE_P(Battle, Hostile,
                         testing::Values("ScriptPoolManager.CollectScript(bullet)", "ScriptPoolManager.Clear()",
                                         "bullet.sceneObject:Destroy()", "bullet.owner = nil; bullet.skill = nil",
                                         "hero.sceneObject:Destroy()", "victim.sceneObject:Destroy()",
                                         "victim.battleData = nil", "roster:Clear()", "Util.ClearAllPool()",
                                         "ScriptPoolManager.scriptList:Clear(); collectgarbage()",
                                         "SkillManager.DisposeLua()", "error('a broken rule')"));

}  // namespace
