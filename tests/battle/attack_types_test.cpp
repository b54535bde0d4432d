/*
 * Drives the battle's attacks in a small arena and checks who is hit, when, and what is left over.
 * A test usually places enemies, makes a skill that C++ and the scripts share, starts the attack
 * from either side and then advances the game time. Results are read from the log of events, which
 * each reading empties, from the bullets still flying and from the children of `poolRoot`, where
 * an active copy is one still in use. Many distances and times sit just inside or outside a limit,
 * so a small change to one can leave a test passing without testing anything.
 */
#include "battle/projectiles/bullet_manager.h"
#include "battle/projectiles/lightning.h"
#include "battle/projectiles/orbit_weapons.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/projectiles/skill_effect_manager.h"
#include "battle/roles/enemy_kinds.h"
#include "battle/roles/shape_attack.h"
#include "core/pools/object_pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/templates.h"
#include "support/arena_test.h"

namespace {

using enum eAttackType;

// Silences the hero's own weapon, so that the hits a test reads come from the attacks it started.
class AttackTypes : public ArenaTest {
protected:
    AttackTypes() {
        // The hero may fire, but its own weapon has nothing to shoot.
        hero->battleData->curSkill->effect = nullptr;
        hero->enableAttack = true;
    }

    /// It becomes the script global `skill` too.
    SkillRef Prepare(eAttackType type, const std::string& layer = "MyBullet") {
        const SkillRef skill = NewSkill(type, layer);
        // The script gets the same object, not a copy: fields set later through the returned
        // reference still count when a script passes `skill` on. A second call replaces the
        // global, so attach or fire the first skill before it.
        lua().globals().Set("skill", skill);
        return skill;
    }

    /// The hits and touches since the last call.
    std::vector<std::string> TakeHits() {
        // This empties the whole log, so the events filtered out below are lost; a test that wants
        // deaths as well must call TakeEvents itself.
        std::vector<std::string> events = TakeEvents();
        std::erase_if(events, [](const std::string& e) { return !e.starts_with("hit") && !e.starts_with("touch"); });
        return events;
    }

    /// An enemy that hits do not push about.
    Enemy AddPost(Vec3 position, const EnemyRecipe& recipe = {}) {
        const Enemy enemy = AddEnemy(position, recipe);
        enemy->canHitBack = false;
        return enemy;
    }

    // Works on the global `skill`, so Prepare must come first. With "hero" and
    // "attachSurroundBullet" it runs hero.battleData.surroundSkills:Add(skill) and then
    // hero:attachSurroundBullet(hero.battleData), so the skill is in the list by the time of the
    // attach call.
    void Orbit(const std::string& role, const std::string& attach) {
        Script(fmt::format("{0}.battleData.surroundSkills:Add(skill); {0}:{1}({0}.battleData)", role, attach));
    }

    /// The pooled objects that are in use.
    static std::vector<std::string> Unparked() {
        std::vector<std::string> names;
        for (const Handle<Transform> copy : SceneObject::Find("poolRoot")->transform()->Children()) {
            if (copy->sceneObject()->activeSelf()) names.push_back(copy->name());
        }
        return names;
    }

    /// Where the warning area that was shown last lies.
    static Vec3 LastWarning() {
        // NaN compares false with everything, so a check with < or > fails when there is no
        // warning area at all, rather than passing by chance.
        Vec3 last(NAN);
        for (const Handle<Transform> copy : SceneObject::Find("poolRoot")->transform()->Children()) {
            if (copy->name() == "warning") last = copy->position();
        }
        return last;
    }
};

TEST_F(AttackTypes, EachThatAnEnemyCanUseWarnsThenHitsOnceAndIsClearedAway) {
    AddPost({0, 0, 6});
    for (const auto& [type, layer] : {std::pair(Line, "OtherBullet"),
                                      {Curve, "OtherBullet"},
                                      {Parabola, "OtherBulletThrow"},
                                      {RandomArea, "OtherBulletThrow"},
                                      {RandomBoom, "OtherBullet"}}) {
        SCOPED_TRACE(NameOf(type));
        Prepare(type, layer);
        // The times are in milliseconds: a warning of 400 is still showing at 0.38 s, so nothing
        // may fly yet. The bomb's 1000 and 2000 both run out within the 3.38 s that each pass
        // lasts.
        Script(R"(skill.showLineTime, skill.colliderRadius = 400, 0.3
                  skill.random.amout, skill.random.radius = 1, 1
                  local bomb = skill.randomBomb
                  bomb.amout, bomb.radius, bomb.damageTime, bomb.effectTime = 1, 2, 1000, 2000
                  enemy1.battleData.aimingHero = true
                  enemy1:Attack(skill))");
        Advance(0.38);
        EXPECT_THAT(Flying(), IsEmpty());
        Advance(3);
        EXPECT_THAT(TakeHits(), ElementsAre("hit enemy1>hero"));
        EXPECT_THAT(Unparked(), IsEmpty());
    }
}

TEST_F(AttackTypes, AThrowArcsOverABlockAndDropsStraightDownWithNowhereToGo) {
    AddPost({0, 0, 10});
    AddBox("Block", {0, 1, 5}, {4, 2, 1});
    Prepare(Parabola, "MyBulletThrow")->boomRange = 2;
    Script("hero:CreateBullteViaAttackType(enemy1, nil, Vec3(0, 0, 1), skill)");
    Advance(0.5);
    EXPECT_GT(Flying().at(0)->transform->position().y, 3);
    Advance(1);
    EXPECT_THAT(TakeHits(), ElementsAre("hit hero>enemy1"));

    // Two ways to have nowhere to go: at speed 10 the target is moved onto the bullet itself, and
    // at speed 0 the enemy stays the target but cannot be reached. In both the place on the ground
    // must not change, and the bullet must still come down and end.
    for (const float speed : {10.0f, 0.0f}) {
        Prepare(Parabola, "MyBulletThrow")->attr->bulletSpeed = speed;
        Script("hero:CreateBullteViaAttackType(enemy1, nil, Vec3(0, 0, 1), skill)");
        const Ref<Bullet> bullet = Flying().at(0);
        if (speed > 0) bullet->SetTarget(bullet->transform->position());
        const Vec3 start = bullet->transform->position();
        Step();
        EXPECT_THAT(OnGround(bullet->transform->position()), IsNear(OnGround(start)));
        Advance(1);
        EXPECT_THAT(Flying(), IsEmpty());
    }
}

TEST_F(AttackTypes, ACurveTurnsFortyFiveDegreesForEachUnit) {
    AddPost({-8, 0, -8});
    const SkillRef skill = Prepare(Curve);
    const Json keys = Json::Parse("[[0, 0], [1, 2]]");
    Resolver noNames;
    Read(Source(keys, "curve", noNames), skill->curveAnim);
    Script("hero:CreateBullteViaAttackType(enemy1, nil, Vec3(1, 0, 0), skill)");
    Advance(1.1);
    EXPECT_THAT(Flying().at(0)->dir, IsNear(kRight, 1e-3f));
}

TEST_F(AttackTypes, AShotAtAChosenRoleEndsWhereThatRoleStood) {
    const Enemy enemy = AddPost({0, 0, 6});
    const SkillRef skill = NewSkill(RandomTargets);
    skill->colliderRadius = 1;
    hero->AttackRandomTarget(enemy, nullptr, kForward, skill);
    Advance(1);
    EXPECT_THAT(TakeHits(), ElementsAre("hit hero>enemy1"));

    hero->AttackRandomTarget(enemy, nullptr, kForward, skill);
    Advance(0.2);
    ASSERT_EQ(Flying().size(), 1);
    // The shot is already on its way, so it ends at the old place, 5 units from the enemy and well
    // outside the radius of 1.
    enemy->transform()->SetPosition({5, 0, 6});
    Advance(0.5);
    EXPECT_THAT(Flying(), IsEmpty());
    EXPECT_THAT(TakeHits(), IsEmpty());
}

TEST_F(AttackTypes, BombsCountWholeSecondsAndGiveTheirObjectsBack) {
    AddPost({1.9f, 0, 6});
    AddPost({-2.1f, 0, 6});
    const SkillRef skill = Prepare(RandomBoom);
    // Puts one bomb at (0, 0, 6) with a radius of 2. The posts stand 1.9 and 2.1 from it, so just
    // the first is within reach.
    const auto drop = [&](int damageTime, int effectTime) {
        skill->randomBomb->radius = 2;
        skill->randomBomb->damageTime = damageTime;
        skill->randomBomb->effectTime = effectTime;
        (*hero->battleData->randomVecsWaves)[0] = MakeList<Vec3>({{0, 0, 6}});
        Script("hero:BombAnyWhere(skill)");
    };
    // 1999 ms counts as one whole second, so the hit is there by 1.04 s. The object is still in
    // use at 2.94 s and is back in the pool by 3.04 s, after its 3000 ms.
    drop(1999, 3000);
    Advance(1.04);
    EXPECT_THAT(TakeHits(), ElementsAre("hit hero>enemy1"));
    Advance(1.9);
    EXPECT_THAT(Unparked(), ElementsAre("bullet"));
    Advance(0.1);
    EXPECT_EQ(ObjectPoolManager::ParkedCount("bullet"), 1);

    // Here the effect ends after one second, before the damage is due at two, so nobody is hurt.
    // The parked count of 1 shows that the first bomb's object was used again and given back once.
    drop(2000, 1000);
    Advance(3);
    EXPECT_THAT(TakeHits(), IsEmpty());
    EXPECT_EQ(ObjectPoolManager::ParkedCount("bullet"), 1);
}

TEST_F(AttackTypes, ABurningAreaHurtsEachSecondAndIsReturnedOnce) {
    AddPost({0, 0, 8});
    const SkillRef skill = Prepare(Line, "OtherBullet");
    skill->DOTeffect = Template(R"({"name": "embers"})");
    Script(R"(skill.boomRange, skill.DOT = 3, 5
              DOTBullet.New():Init(enemy1, skill, Vec3(2, 1, 0))
              DOTBullet.New():Init(enemy1, skill, Vec3(3, 1, 0)))");
    Advance(5.1);
    // The hits come from the nearer area, one for each second before it ends at 5. The other lies
    // 3 along x and 1 up, about 3.16 from the hero's feet, and adds none with its range of 3.
    EXPECT_EQ(TakeHits().size(), 4);
    EXPECT_EQ(ObjectPoolManager::ParkedCount("embers"), 2);

    // Takes one of the parked embers back into use. Had a finished area returned its object a
    // second time, this copy would be switched off during the wait.
    const Handle<SceneObject> reused = ObjectPoolManager::GetObject(skill->DOTeffect, true);
    Advance(3);
    EXPECT_TRUE(reused->activeSelf());
}

TEST_F(AttackTypes, ShapesReachWhatTheyShould) {
    hero->transform()->SetPosition({1, 0, 2});
    const SkillRef rect = NewSkill(RectArea), narrow = NewSkill(SectorArea), wide = NewSkill(SectorArea);
    rect->rect->width = 4;
    rect->rect->height = 6;
    narrow->sector->radius = 5;
    narrow->sector->angle = 60;
    wide->sector->radius = 5;
    wide->sector->angle = 120;
    const auto toward = [](float yaw) { return Euler(0, yaw, 0) * kForward; };
    // The offsets are from the hero, who stands away from the origin so that a shape tested around
    // the origin would fail. The rectangle reaches 2 to each side, edge included, and from 0 to 6
    // ahead, whatever the height. A sector's angle counts to each side: with 60, a yaw of -59 is
    // inside and 61 is not. With 120 the reach still stops short of a right angle, so 85 is inside
    // and kRight is not.
    const std::tuple<SkillRef, Vec3, bool> cases[] = {
        {rect, {-2, 9, 0}, true},    {rect, {2, 0, 6}, true},       {rect, {0, 0, -0.1f}, false},
        {rect, {2.1f, 0, 3}, false}, {narrow, toward(-59), true},   {narrow, toward(61), false},
        {narrow, {0, 0, 5}, true},   {narrow, {0, 0, 5.1f}, false}, {wide, toward(85), true},
        {wide, kRight, false},
    };
    ShapeAttack shape;
    for (const auto& [skill, offset, inside] : cases) {
        shape.SetOwner(hero, skill);
        EXPECT_EQ(shape.isInShape(hero->GetPos() + offset), inside) << testing::PrintToString(offset);
    }
}

TEST_F(AttackTypes, EachAreaAttackTestsItsOwnShapeOnceASecond) {
    AddPost({0, 0, -4});
    Prepare(SectorArea, "OtherBullet");
    // The hero is 4 away, beyond this radius of 2 but within the rectangle's 6 below. A sector
    // attack that tested the rectangle, or the other way round, would fail here.
    Script("skill.sector.radius, skill.sector.angle = 2, 45; enemy1:LookAt(hero:GetPos()); enemy1:Attack(skill)");
    Advance(3.5);
    EXPECT_THAT(TakeHits(), IsEmpty());

    Prepare(RectArea, "OtherBullet");
    Script("skill.rect.width, skill.rect.height = 2, 6; enemy1:Attack(skill)");
    Advance(6);
    EXPECT_THAT(TakeHits(), ElementsAre("touch enemy1>hero", "touch enemy1>hero", "touch enemy1>hero"));
}

// The enemy's body faces the hero, but its aiming part looks the other way.
TEST_F(AttackTypes, AnAreaAttackHitsOnlyWhereItsAimingPartLooks) {
    const Enemy enemy = AddPost({0, 0, -4});
    ASSERT_THAT(enemy->transform()->forward(), IsNear(kForward));
    ASSERT_THAT(enemy->GetForward(), IsNear(-kForward));
    for (const eAttackType type : {RectArea, SectorArea}) {
        SCOPED_TRACE(NameOf(type));
        Prepare(type, "OtherBullet");
        Script(R"(skill.rect.width, skill.rect.height = 2, 6
                  skill.sector.radius, skill.sector.angle = 5, 30
                  skill.showLineTime = 400
                  enemy1:Attack(skill))");
        // The warning lasts 400 ms, so at 0.2 s it is still there to be measured. An area that
        // lies behind the enemy has its z below the enemy's own -4.
        Advance(0.2);
        if (type == RectArea) EXPECT_LT(LastWarning().z, -4);
        Advance(4);
        EXPECT_THAT(TakeHits(), IsEmpty());

        Script("enemy1:LookAt(hero:GetPos()); enemy1:Attack(skill)");
        Advance(0.2);
        if (type == RectArea) EXPECT_GT(LastWarning().z, -4);
        Advance(4);
        EXPECT_THAT(TakeHits(), Not(IsEmpty()));
        // Turns the aiming part away again, so that the next type starts from the same state as
        // the first.
        Script("enemy1:LookAt(enemy1:GetPos() - Vec3(0, 0, 1))");
    }
}

TEST_F(AttackTypes, BladesSpreadOutHitOncePerPassAndWearOut) {
    Prepare(Surround, "MySurroundBullet")->maxTimes = 2;
    Orbit("hero", "attachSurroundBullet");
    Orbit("hero", "attachSurroundBullet");
    // A reference to the live list, so the last check sees the blades that have gone.
    const std::vector<Ref<OrbitWeapon>>& blades = hero->surroundParent->weapons();
    const Vec3 places[] = {{4, 1.5f, 0}, {0, 1.5f, 4}, {-4, 1.5f, 0}, {0, 1.5f, -4}};
    ASSERT_EQ(blades.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_THAT(blades[i]->transform->localPosition(), IsNear(places[i]));

    // This is 4 from the hero, on the ring of the blades and halfway between the first two places.
    // Four blades that wear out after 2 hits each give 8 in all: 2 in the first second and 6 after
    // the pause.
    AddPost({2.83f, 0, 2.83f});
    Advance(1);
    EXPECT_EQ(TakeHits().size(), 2);
    GlobalManager::SetPause(true);
    Advance(2);
    EXPECT_THAT(TakeHits(), IsEmpty());
    GlobalManager::SetPause(false);
    Advance(5);
    EXPECT_EQ(TakeHits().size(), 6);
    EXPECT_THAT(blades, IsEmpty());
}

// A script may destroy the roster while a battle runs; the hero's weapons then meet nobody, and say nothing.
TEST_F(AttackTypes, TheHerosAttacksMeetNoEnemyOnceTheRosterIsGone) {
    AddPost({0, 0, 3});
    Prepare(Surround, "MySurroundBullet");
    Orbit("hero", "attachSurroundBullet");
    // The blades must be attached before this line, which makes the bomb's skill the global
    // `skill`.
    const SkillRef bomb = Prepare(RandomBoom);
    bomb->randomBomb->radius = 2;
    bomb->randomBomb->damageTime = 500;
    bomb->randomBomb->effectTime = 1000;
    (*hero->battleData->randomVecsWaves)[0] = MakeList<Vec3>({{0, 0, 3}});
    const SkillRef burst = NewSkill(Line);
    burst->boomRange = 3;
    const SkillRef rect = NewSkill(RectArea);
    ShapeAttack shape;
    shape.SetOwner(hero, rect);

    // From here on the blades, a bomb, a bursting bullet and an area shape each run without a
    // roster to look enemies up in.
    roster->sceneObject()->Destroy();
    Advance(0.1);
    Script("hero:BombAnyWhere(skill)");
    BulletManager::Create<Bullet>({burst->effect, hero, burst, kForward}, kZero);
    shape.Update();
    Advance(2);
    EXPECT_THAT(TakeHits(), IsEmpty());
}

TEST_F(AttackTypes, ALightsaberCutsOnlyAlongItsEdge) {
    AddPost({2.9f, 0, 0});
    // This post is about 2.86 from the hero, nearer than the first one, but it lies 20 degrees off
    // the line as seen from a point 1 unit out. Distance alone would hit it; the edge does not.
    AddPost(Vec3(-1, 0, 0) + Euler(0, 20, 0) * Vec3(-1.9f, 0, 0));
    Prepare(SurroundLightsaber, "MySurroundBullet")->suroundColliderDis = 4;
    Orbit("hero", "attachSurroundLightsaber");
    Step();
    EXPECT_THAT(TakeHits(), ElementsAre("hit hero>enemy1"));
}

TEST_F(AttackTypes, AnEnemysBladesHitTheHeroAndShieldsStopShots) {
    AddPost({4.9f, 0, 0});
    Prepare(Surround, "OtherSurroundBullet");
    Orbit("enemy1", "attachSurroundBullet");
    Step(2);
    EXPECT_THAT(TakeHits(), ElementsAre("hit enemy1>hero"));
    // The enemy's blades have to go first, or their hits would be mixed with those of the shot
    // below.
    Script("enemy1:Clear()");

    Prepare(eAttackType::SurroundDefense)->effect = Template(
        R"({"name": "shield", "components": [{"kind": "SphereCollider", "center": [0, 1.5, 0], "radius": 1.4}]})");
    Orbit("hero", "attachSurroundDefense");
    Advance(2);
    Script("enemy1:LookAt(hero:GetPos()); enemy1:Attack(nil)");
    // Makes sure that a shot was fired, since an empty sky afterwards would otherwise prove
    // nothing about the shield.
    ASSERT_EQ(Flying().size(), 1);
    Advance(1);
    EXPECT_THAT(Flying(), IsEmpty());
    EXPECT_THAT(TakeHits(), IsEmpty());
}

TEST_F(AttackTypes, LightningBendsAsOftenAsItsDetailAsksUpToALimit) {
    // Each halving turns n pieces into 2n, so the points number 2^k + 1: 3, 5 and 257 stand for 1,
    // 2 and 8 halvings. A detail of 0 can never be reached by halving, so the limit of 8 is what
    // ends it.
    for (const auto& [detail, points] : {std::pair(0.8, 3), {0.5, 5}, {0, 257}}) {
        const auto bolt = Script<Ref<ChainLightning>>(fmt::format(R"(
            local bolt = ScriptPoolManager.GenLightningScript()
            bolt:Init(Vec3(5, 0, 0), Vec3(1, 0, 0))
            bolt.detail, bolt.yOffset = {}, 2
            return bolt)",
                                                                  detail));
        Step();
        const std::vector<Vec3>& line = bolt->sceneObject()->Get<LineRenderer>()->positions;
        ASSERT_EQ(line.size(), points);
        // The second argument of Init is where the line begins, and yOffset lifts both ends by 2.
        EXPECT_EQ(line.front(), Vec3(1, 2, 0));
        EXPECT_EQ(line.back(), Vec3(5, 2, 0));
        Advance(0.16);
        EXPECT_THAT(Unparked(), IsEmpty());
    }
}

TEST_F(AttackTypes, AStandingLightningLineJoinsItsTwoObjects) {
    const Handle<SceneObject> arc = Instantiate(Template(R"({"children": [{"name": "tip", "position": [3, 0, 0]}],
        "components": [{"kind": "LineRenderer"}, {"kind": "LightningTest", "EndPostion": "/tip"}]})"));
    Step();
    // The middle point may bend anywhere and is left open. The far end lies 0.1 above the tip's
    // own position.
    EXPECT_THAT(arc->Get<LineRenderer>()->positions, ElementsAre(kZero, testing::_, Vec3(3, 0.1f, 0)));
}

TEST_F(AttackTypes, AnEffectIsNotRepeatedAtNearlyTheSamePlaceAndTime) {
    const Handle<SceneObject> spark = Template(R"({"name": "spark"})");
    const auto plant = [&](float x) { return bool(SkillEffectManager::PlantEffectInScene(spark, {x, 0, 0})); };
    EXPECT_TRUE(plant(0));
    EXPECT_TRUE(plant(1));
    Step(3);
    // 1.5 is half a unit from the effect at 1, while 0 and 1 were far enough apart. The place is
    // free again somewhere between 3 and 5 steps after planting, and the refused try does not
    // start the wait anew, or the last one would fail too.
    EXPECT_FALSE(plant(1.5f));
    Step(2);
    EXPECT_TRUE(plant(1.5f));
}

TEST_F(AttackTypes, AMeleeEnemyStrikesOnlyUpCloseAndSlidesWhenHit) {
    const Enemy enemy = AddEnemy({0, 0, 1.5f}, {.kind = "MoveEnemyControl", .attack = 1});
    Script("enemy1:Attack(nil)");
    Advance(1.5);
    EXPECT_THAT(TakeHits(), IsEmpty());

    enemy->transform()->SetPosition({0, 0, 1.3f});
    Script("enemy1:Attack(enemy1.battleData.curSkill)");
    // No time passes between the attack and this check: the blow lands within the call, at 1.3 but
    // not at 1.5. The enemy then stands still until its strike is over.
    EXPECT_THAT(TakeHits(), ElementsAre("hit enemy1>hero"));
    EXPECT_FALSE(enemy->canMove());
    Advance(0.82);
    EXPECT_TRUE(enemy->canMove());

    Script("enemy1.battleData.hitBackDis = 2; enemy1:OnHit(hero, nil, nil); enemy1:OnHit(hero, nil, nil)");
    Advance(1);
    EXPECT_NEAR(enemy->GetPos().z, 1.3 + 45 * kFrame, 0.01);
}

TEST_F(AttackTypes, AMeleeEnemyWalksAheadAndTurnsAwayFromTheWallToItsSide) {
    for (const bool left : {true, false}) {
        const Handle<MoveEnemyControl> enemy =
            AddEnemy({0, 0, -10}, {.kind = "MoveEnemyControl"}).As<MoveEnemyControl>();
        enemy->rotleft = left;
        float turned = 0;
        for (int frame = 0; frame < 4 / kFrame; ++frame) {
            enemy->Move();
            turned = std::max(turned, enemy->rotTime);
            Step();
            ASSERT_GT(enemy->GetPos().z, -14.5f);
        }
        EXPECT_LT(enemy->GetPos().z, -13);
        // The enemy walks toward -z, so its left is +x and its right is -x; the sign folds both
        // passes into one check.
        EXPECT_GT(enemy->GetPos().x * (left ? 1 : -1), 2) << left;
        EXPECT_THAT(enemy->GetForward(), IsNear(left ? kRight : -kRight));
        // rotTime is read after Move, which has already taken the first frame off the half second,
        // so the highest value seen is one frame short of 0.5.
        EXPECT_NEAR(turned, 0.5 - kFrame, 1e-5);
        EXPECT_EQ(enemy->rotTime, 0);
        enemy->sceneObject()->Destroy();
    }
}

TEST_F(AttackTypes, AThrowerLobsWhateverItsSkill) {
    AddPost({0, 0, 6}, {.kind = "ThrowEnemyControl", .skill = NewSkill(Line, "OtherBulletThrow")});
    Script("enemy1:Attack(nil)");
    // The skill is of type Line, yet a throw must come out.
    EXPECT_TRUE(Flying().at(0)->isBulletThrow());
}

TEST_F(AttackTypes, ABossTakesItsAnimationsInTurnAndFiresNothingOnceDead) {
    const Enemy boss = AddEnemy({5, 0, 6}, {.kind = "BossEnemyControl", .id = 2});
    boss->monsterItem()->skill_id = MakeList<int>({1, 2, 3});
    EXPECT_FALSE(boss->canHitBack || boss->canHitDeath);
    // The fourth attack wraps round to the first entry of the list of three.
    for (const int animation : {1, 2, 3, 1}) {
        Script("enemy1:Attack(nil)");
        Advance(0.1);
        EXPECT_EQ(boss->animator->GetInteger("SkillIndex"), animation);
        Advance(2.5);
    }
    // The boss dies while its warning of 500 ms still shows; by 0.6 s the shot would have been
    // fired.
    Script("enemy1.battleData.curSkill.showLineTime = 500; enemy1:Attack(nil); enemy1:Die(hero, nil, nil)");
    Advance(0.6);
    EXPECT_THAT(Flying(), IsEmpty());
}

TEST_F(AttackTypes, AShortHealColumnDropsNothing) {
    // The row must be in place before the enemy with id 4 is made. Its restore_hp holds a single
    // number, and the death must then leave no event besides the two expected.
    Script("Configs.monster[4] = MonsterRow(4, {restore_hp = {10}})");
    AddEnemy({5, 0, 6}, {.id = 4})->Die(hero, nullptr, nullptr);
    Advance(3);
    EXPECT_THAT(TakeEvents(), ElementsAre("dead enemy1", "cleared"));
}

TEST_F(AttackTypes, NothingOutlastsTheBattleEvenWhenAHitEndsIt) {
    AddPost({0, 0, 12});
    // Stands on the ring between two of the hero's blades, so that a blade hits it within the 0.7
    // s below and ends the battle through AfterHit.
    AddPost({-2.83f, 0, 2.83f});
    const Handle<SceneObject> embers = Template(R"({"name": "embers"})");
    for (const auto& [type, layer] : {std::pair(Line, "OtherBullet"),
                                      {Parabola, "OtherBulletThrow"},
                                      {RandomArea, "OtherBulletThrow"},
                                      {RandomBoom, "OtherBullet"}}) {
        Prepare(type, layer)->DOTeffect = embers;
        // Each type attacks twice, so the battle ends with one attack let loose and another still
        // in its 900 ms of warning. The long times, 9000 ms and 9 s, would reach past the end of
        // the test if nothing cut them short.
        Script(R"(skill.random.amout, skill.randomBomb.amout, skill.randomBomb.effectTime, skill.DOT = 3, 3, 9000, 9
                  skill.randomBomb.damageTime = 2000
                  enemy1:Attack(skill)
                  skill.showLineTime = 900
                  enemy1:Attack(skill)
                  DOTBullet.New():Init(enemy1, skill, Vec3(0, 0, 0)))");
    }
    Prepare(Surround, "MySurroundBullet");
    Orbit("hero", "attachSurroundBullet");
    Orbit("hero", "attachSurroundDefense");
    Script(R"(local bolt = ScriptPoolManager.GenLightningScript()
              bolt:Init(Vec3(5, 0, 0), Vec3(1, 0, 0))
              bolt.lastTime = 9
              function AfterHit(attacker) GlobalManager.inBattle = attacker ~= hero end)");
    Advance(0.7);
    ASSERT_FALSE(GlobalManager::inBattle());
    // Throws away what happened before the battle ended, so that just later events count against
    // the check below.
    TakeEvents();
    Advance(3);

    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(Unparked(), IsEmpty());
    for (const char* name : {"SurroundParent", "SurroundDefenseParent", "effect_battle_linerender.pre"}) {
        EXPECT_FALSE(SceneObject::Find(name)) << name;
    }
    // Every copy under `poolRoot` must be parked exactly once: a lower count means one was never
    // returned, a higher one that it was returned twice.
    std::map<std::string, int> copies;
    for (const auto copy : SceneObject::Find("poolRoot")->transform()->Children()) ++copies[copy->name()];
    for (const auto& [name, count] : copies) EXPECT_EQ(ObjectPoolManager::ParkedCount(name), count) << name;
}

}  // namespace
