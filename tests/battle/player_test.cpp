/*
 * Checks the hero's side of a battle: when he fires, how he is placed, moved and hurt, how the
 * camera follows, and where weapon and sounds come from. Releasing the stick is what lets him
 * attack, so most cases arm him, move or stop him, and then count steps or time until an event
 * appears. Several expected values are exact frames, so a change in the order of updates can shift
 * them by one.
 */
#include "battle/roles/ani_id.h"
#include "battle/stage/map_manager.h"
#include "core/game_main.h"
#include "core/hooks.h"
#include "engine/physics/character_controller.h"
#include "engine/render/line_renderer.h"
#include "support/arena_test.h"

namespace {

using testing::Contains;

class PlayerTest : public ArenaTest {
protected:
    /// The frames, counted from 1, in which the hero reports an attack.
    std::vector<int> FramesWithShots(int frames) {
        // The log is emptied after each step so that an attack can be assigned to its frame. Other
        // events of these frames are lost to the caller, and several attacks in one frame count as
        // one.
        std::vector<int> shots;
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            if (std::ranges::count(TakeEvents(), "trigger 1 hero") > 0) shots.push_back(frame);
        }
        return shots;
    }

    Vec3 CameraRoot() const { return GameMain::mainCamera()->transform()->parent()->position(); }
};

TEST_F(PlayerTest, AStopBringsTheFirstShotSoonerAndTheTimerCountsWholeMilliseconds) {
    AddEnemy({5, 0, 0}, {.hp = 1000});
    ArmHero();
    HoldStick({0, 1}, 0.2);
    ReleaseStick();
    // Shots follow each other every 25 frames, but the first one after the stop comes after 13,
    // about half of that.
    EXPECT_THAT(FramesWithShots(70), ElementsAre(13, 38, 63));
    EXPECT_THAT(hero->GetForward(), IsNear(Normalized(OnGround(Vec3(5, 0, 0) - hero->GetPos())), 1e-3f));

    hero->battleData->minFireRate = 1000;
    ReleaseStick();
    // Each step of 16.67 ms counts as 16. After 62 steps the timer is at 992, short of 1000, and
    // the next step makes it 1008. With fractions counted, the shot would come after 60 steps.
    Step(62, 1.0 / 60);
    EXPECT_THAT(TakeEvents(), testing::Not(Contains("trigger 1 hero")));
    Step(1, 1.0 / 60);
    EXPECT_THAT(TakeEvents(), Contains("trigger 1 hero"));
}

TEST_F(PlayerTest, AnAimedShotShowsItsLineAndMovingCancelsIt) {
    AddEnemy({0, 0, 8});
    const SkillRef sniper = NewSkill();
    sniper->showLineTime = 400;
    sniper->triggerCon = 1;
    sniper->id = 7;
    ArmHero(sniper);
    Advance(0.2);
    const Handle<LineRenderer> line = hero->sceneObject()->GetInChildren<LineRenderer>();
    // The line runs on through the enemy at z 8 and ends just short of the wall at 15.
    EXPECT_THAT(line->transform()->TransformPoint(line->positions.at(1)), IsNear(Vec3(0, 1.5f, 14.9f), 1e-3f));

    HoldStick({0, 1}, 1);
    EXPECT_FALSE(hero->sceneObject()->GetInChildren<LineRenderer>());
    // The move has to cancel the waiting shot as well as its line; the single shot below belongs
    // to the second stop.
    EXPECT_THAT(TakeEvents(), IsEmpty());
    ReleaseStick();
    Advance(0.7);
    EXPECT_THAT(TakeEvents(), ElementsAre("trigger 1 hero", "cast 7"));
}

TEST_F(PlayerTest, ABirthPlacesItAndHoldsItBack) {
    SceneObject::New("StartPos", Service<MapManager>().stageObj->transform())->transform()->SetPosition({3, 1, -12});
    AddEnemy({0, 0, 12});
    ArmHero();
    Script("hero:Init(true, true)");
    // Start point (3, 1, -12) puts the hero in the middle, on the ground and one unit further on.
    EXPECT_EQ(hero->GetPos(), Vec3(0, 0, -11));
    EXPECT_EQ(CameraRoot().z, -11);
    EXPECT_FALSE(hero->canMove());
    // The first shot waits until frame 75, much longer than after an ordinary stop, and by the end
    // of the run he may move again.
    EXPECT_THAT(FramesWithShots(80), ElementsAre(75));
    EXPECT_TRUE(hero->canMove());
}

TEST_F(PlayerTest, StandingSkillsKeepTheirOwnRhythm) {
    ReleaseStick();
    Advance(2.1);
    HoldStick({1, 0}, 2);
    EXPECT_THAT(TakeEvents(), ElementsAre("trigger 10 hero", "disarm hero"));
    Advance(1.5);
    // The walk and the wait since the last check take 3.5 seconds. Once he stands still, half a
    // second is enough for the next trigger.
    ReleaseStick();
    Advance(0.5);
    EXPECT_THAT(TakeEvents(), ElementsAre("trigger 10 hero"));

    hero->sceneObject()->Destroy();
    // Nothing may still be triggered for a hero whose object is gone.
    Advance(4);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(PlayerTest, TheCameraStaysInsideTheStageAndShakesForTwentyFrames) {
    Service<MapManager>().stageBB = {kZero, {20, 2, 30}};
    hero->transform()->SetPosition({4, 0.5f, 14});
    Step();
    EXPECT_EQ(hero->GetPos().y, 0);
    const Vec3 rest = CameraRoot();
    // The stage is 30 deep around zero, so its edge is at 15, and the camera stays 12.44 inside it
    // although the hero is at 14. Sideways it remains at 0 while he is at 4.
    EXPECT_THAT(rest, IsNear(Vec3(0, 0, 15 - 12.44f)));

    hero->StartShakeCamera();
    Step(20);
    EXPECT_NE(CameraRoot(), rest);
    // After twenty steps the camera is still displaced. One more must bring it back to exactly the
    // same place, without any drift.
    Step();
    EXPECT_EQ(CameraRoot(), rest);
}

TEST_F(PlayerTest, ATouchHurtsOnceASecondAndLetsEnemiesThroughForTwo) {
    const Enemy enemy = AddEnemy({0, 0, 2}, {.attack = 5});
    Advance(2.5);
    EXPECT_THAT(TakeEvents(), ElementsAre("touch enemy1>hero", "touch enemy1>hero"));
    EXPECT_FALSE(hero->controller()->detectCollisions());
    // Moves the enemy out of touch before collisions come back, so that their return does not
    // cause a third touch.
    enemy->transform()->SetPosition({0, 0, 2.2f});
    Advance(0.6);
    EXPECT_TRUE(hero->controller()->detectCollisions());
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(PlayerTest, ItCannotDieInChapterZero) {
    const Enemy enemy = AddEnemy({0, 0, 9}, {.attack = 500});
    Service<MapManager>().chapter = 0;
    hero->OnHit(enemy, nullptr, NewSkill());
    // The hit of 500 is far more than he has, yet one point is left. The same hit in chapter 1
    // kills him.
    EXPECT_EQ(hero->battleData->curHp, 1);
    Service<MapManager>().chapter = 1;
    hero->OnHit(enemy, nullptr, NewSkill());
    EXPECT_THAT(TakeEvents(), ElementsAre("hit enemy1>hero", "hit enemy1>hero", "dead hero"));
    EXPECT_TRUE(hero->animator->GetBool(AniID::death));
}

TEST_F(PlayerTest, ARandomTargetAttackWaitsAloneAndWorksAgainAfterAnyEnd) {
    const SkillRef skill = NewSkill();
    skill->fireDelay = 100;
    hero->battleData->curSkill = nullptr;
    hero->enableAttack = true;
    // The second call comes while the first is still waiting and must not start another attack.
    const auto attackTwice = [&] {
        hero->AttackRandomTarget(skill);
        hero->AttackRandomTarget(skill);
    };
    attackTwice();
    // With no enemy there is no shot, and this end must leave the way free for the next call.
    EXPECT_THAT(FramesWithShots(10), IsEmpty());

    AddEnemy({0, 0, 12});
    attackTwice();
    // Without its attributes the skill makes the waiting attack fail. A single error shows that
    // one attack was waiting and not two, and the attributes are kept to be put back for the last
    // try.
    const auto attr = std::exchange(skill->attr, nullptr);
    Step(10);
    EXPECT_EQ(TakeErrors().size(), 1);

    skill->attr = attr;
    attackTwice();
    // The delay of 100 ends on the fifth frame, and two calls have produced one shot.
    EXPECT_THAT(FramesWithShots(10), ElementsAre(5));
    EXPECT_EQ(Flying().size(), 1);
}

TEST_F(PlayerTest, TheWeaponComesFromItsRowsAndTheLastShotSoundIsNeverPicked) {
    std::vector<std::string> loaded;
    const auto load = Service<CoreHooks>().loadAudioClip;
    // Notes each clip that is asked for and passes the request on to the original hook, so that
    // sounds load as usual.
    Service<CoreHooks>().loadAudioClip = [&](const std::string& name) { return loaded.push_back(name), load(name); };
    // The last entry in the list of shot sounds must not be loaded. An unknown weapon type raises
    // an error and is still stored as the type, while the weapon row stays the old one.
    Script(R"(Configs.equipment[1].audio_shootGun = {"bang", "never"}
              hero:SetWeaponType(1); hero:SetEquipmentID(1); hero:refreshBulletShell()
              assert(hero.weaponCfg.resMuzzle == "flash" and hero.weaponEquipCfg.audio_loadGun[1] == "load")
              assert(not pcall(hero.SetWeaponType, hero, 9) and hero.weaponType == 9 and hero.weaponCfg.id == 1))");
    const Enemy enemy = AddEnemy({0, 0, 5}, {.hp = 1000});
    ArmHero();
    Advance(5.1);
    // Several shots in five seconds load their sound once.
    EXPECT_THAT(loaded, ElementsAre("bang"));
    EXPECT_EQ(hero->Muzzle()->childList().size(), 1);
    EXPECT_TRUE(SceneObject::Find("shell"));

    // Without a visible target the firing stops, and the reload sound follows between 0.8 and 0.9
    // seconds later.
    enemy->SetVisible(false, true);
    Advance(0.8);
    EXPECT_THAT(loaded, ElementsAre("bang"));
    Advance(0.1);
    EXPECT_THAT(loaded, ElementsAre("bang", "reload"));
    Advance(3);
    EXPECT_FALSE(SceneObject::Find("shell"));
}

}  // namespace
