/*
 * Checks how the roster picks, counts, removes and reuses enemies, and what an enemy's death sets
 * off. Most cases place enemies around the hero at the origin, change one condition and ask the
 * roster again, or kill an enemy and follow the events and objects that remain. Names such as
 * enemy1 follow the order of creation, and scripts use them as globals. The roster and the enemies
 * are held by handles that turn false once their object is gone, which several checks rely on.
 */
#include "battle/roles/ani_id.h"
#include "engine/io/preferences.h"
#include "support/arena_test.h"

namespace {

using testing::Contains;

class EnemiesTest : public ArenaTest {
protected:
    // Skill 5 clones monsters 2 and 4. A monster 2 that has this skill leads back to itself, which
    // gives the boss test its circle.
    EnemiesTest()
        : ArenaTest({{"assets/roleskill.json", R"({"kind": "SkillData", "skills": [
              {"id": 5, "excuteEventList": [{"type": 6, "cloneModel": {"cloneID": 2}},
                                            {"type": 6, "cloneModel": {"cloneID": 4}}]}]})"}}) {}

    void Kill(Enemy enemy) {
        // One hit point is left so that a single ordinary hit kills, and the death takes the same
        // path as in a fight, with its "hit" and "dead" events.
        enemy->battleData->curHp = 1;
        enemy->OnHit(hero, nullptr, NewSkill());
    }
};

TEST_F(EnemiesTest, AStraightShotLocksTheNearestInPlainSight) {
    const Enemy covered = AddEnemy({0, 0, 4});
    const Enemy open = AddEnemy({8, 0, 0});
    // The comma makes the lock refresh before it is read; otherwise the previous choice would be
    // returned.
    const auto locked = [&] { return roster->LockEnemy(), roster->lockEnemy; };
    // The box stands between the hero and the nearer enemy, so a straight shot prefers the one at
    // 8 over the one at 4. A parabola passes over it and takes the nearer again.
    AddBox("Block", {0, 1, 2}, {1, 2, 1});
    EXPECT_EQ(locked(), open);
    hero->battleData->curSkill->attackType = eAttackType::Parabola;
    EXPECT_EQ(locked(), covered);
    hero->battleData->curSkill->attackType = eAttackType::Line;
    open->SetVisible(false, true);
    // With nobody in plain sight, the covered enemy is still better than no target.
    EXPECT_EQ(locked(), covered);
    covered->battleData->curHp = 0;
    EXPECT_FALSE(locked());
}

TEST_F(EnemiesTest, TiesGoToTheOlderEnemyExceptForTheLock) {
    for (const Vec3 place : {Vec3(0, 0, 9), Vec3(4, 0, 0), Vec3(-4, 0, 0)}) AddEnemy(place);
    // Enemies 2 and 3 are both 4 from the hero: the lock takes the later, the nearest search the
    // earlier. They are 8 apart, so a limit of 7.9 finds nobody, while enemy1 at exactly 4 from
    // the given point shows that the limit is inclusive. A hidden enemy still counts in a search
    // around a role, but not in one around a place.
    Script(R"(
        roster:LockEnemy()
        assert(roster:GetLockEnemy() == enemy3 and roster:GetNeastEnemy(hero) == enemy2)
        assert(roster:GetNeastEnemy(enemy2, 7.9) == nil and roster:GetNeastEnemy(Vec3(0, 0, 5), 4) == enemy1)

        enemy2.isHide = true
        local byRole, byPlace = RoleListPoolUtil.FromPool(), RoleListPoolUtil.FromPool()
        roster:GetEnemiesInRange(hero, 5, byRole)
        roster:GetEnemiesInRange(Vec3(0, 0, 0), 5, byPlace)
        assert(#byRole == 2 and #byPlace == 1 and byPlace[1] == enemy3))");
}

TEST_F(EnemiesTest, ARandomMonsterIsNoneWhenNothingQualifies) {
    const Enemy only = AddEnemy({0, 0, 5});
    AddEnemy({0, 0, 9})->sceneObject()->Destroy();
    Step();
    // The role passed in is left out unless the second argument admits it, so with the other enemy
    // destroyed there is nobody to choose.
    EXPECT_FALSE(roster->GetRandomMonster(only));
    EXPECT_EQ(roster->GetRandomMonster(only, true), only);
}

TEST_F(EnemiesTest, BossHitPointsCountClonesButNoMissingSkillAndNoCircle) {
    // The total of 1300 is 300 for monster 4 and 1000 for the boss. Monster 2 is met again through
    // skill 5 and must not be added twice, and the missing skill 99 costs an error message but not
    // the result.
    Script(R"(Configs.monster[2].skill_id = {99, 5}
              Configs.monster[4] = MonsterRow(4, {type = 2, hp = 300, skill_id = {5}}))");
    const Enemy boss = AddEnemy({0, 0, 9}, {.kind = "BossEnemyControl", .id = 2});
    EXPECT_EQ(roster->GetAllBossBaseHp(), 1300);
    EXPECT_THAT(TakeErrors(), ElementsAre("id == 对应技能不存在99"));

    // While a clone is awaited, the death of the last enemy must not clear the stage. That is why
    // "cleared" comes after the second death and not after the first.
    roster->waitCloneCount = 1;
    Kill(boss);
    const Enemy clone = AddEnemy({0, 0, 5}, {.kind = "BossEnemyControl", .id = 4});
    roster->waitCloneCount = 0;
    // The total stays what it was when the clone arrives, as its 300 were already counted.
    EXPECT_EQ(roster->GetAllBossBaseHp(), 1300);
    Kill(clone);
    EXPECT_THAT(TakeEvents(),
                ElementsAre("hit hero>enemy1", "dead enemy1", "hit hero>enemy2", "dead enemy2", "cleared"));
    EXPECT_EQ(roster->GetAllBossBaseHp(), 0);
}

TEST_F(EnemiesTest, WithoutBloodACorpseStaysForItsClip) {
    Service<GlobalManager>().BloodShow = false;
    const Enemy enemy = AddEnemy({0, 0, 5});
    Kill(enemy);
    Advance(0.48);
    EXPECT_TRUE(roster->HaveEnemy());
    // The pause does not hold back the corpse. It has left the roster by 1.86 s after the kill,
    // its object is still active then, and the object is gone by 1.96 s.
    GlobalManager::SetPause(true);
    Advance(1.38);
    EXPECT_FALSE(roster->HaveEnemy());
    EXPECT_TRUE(enemy->sceneObject()->activeSelf());
    Advance(0.1);
    EXPECT_FALSE(enemy);
}

TEST_F(EnemiesTest, OneThatWasParkedInMidKnockBackComesBackWhole) {
    Script("Const.GetIsReuseMonsterObj = function() return true end");
    // The roster is made anew after the switch for reuse is replaced, so that it begins its life
    // with reuse turned on.
    roster->sceneObject()->Destroy();
    roster = SceneObject::New("roster")->Add<MonsterManager>();
    hero->battleData->hitBackDis = 0.5f;
    for (const char* kind : {"EnemyControl", "MoveEnemyControl"}) {
        const Enemy enemy = AddEnemy({0, 0, 5}, {.kind = kind});
        enemy->battleData->hitBackDis = 0.5f;
        // This hit starts a knock-back, and the script then parks the enemy before any step can
        // finish it.
        enemy->OnHit(hero, nullptr, NewSkill());
        lua().globals().Set("enemy", enemy);
        // The pool hands the enemy out once and is then empty. The script has to detach and
        // activate the object itself before it can be used again.
        Script(R"(
            local roster = MonsterManager.instance
            roster:RemoveEnemy(enemy, 0, true)
            assert(roster:FromPool(1) == enemy and roster:FromPool(1) == nil)
            enemy.transform:SetParent(nil)
            enemy.sceneObject.active = true
            assert(enemy.monsterItem.name == "monster1" and enemy.enemyName == "monster1"))");
        Advance(1);
        // A second passes before the position is read, so what is left of the first push cannot
        // pass for the second one.
        const float before = enemy->GetPos().z;
        enemy->OnHit(hero, nullptr, NewSkill());
        Advance(1);
        EXPECT_GT(enemy->GetPos().z, before + 0.1f) << kind;
        enemy->sceneObject()->Destroy();
    }
}

TEST_F(EnemiesTest, TheRowsOfRolesTakeNewValuesOfTheirColumnsTypes) {
    const Enemy enemy = AddEnemy({0, 0, 5});
    // A value of the wrong type raises an error and leaves the row as it was. Empty values are
    // fine for a table column and for the equipment row, but a row of another kind is not accepted
    // as the weapon's.
    Script(R"(
        local row = enemy1.monsterItem
        row.hp, row.name, row.blood_color, row.drop = 5, "renamed", 0xFF00FF, nil
        assert(row.hp == 5 and enemy1.enemyName == "renamed" and row.drop == nil)
        for _, wrong in ipairs({function() row.hp = "many" end, function() row.name = 3 end,
                                function() row.blood_color = -1 end, function() row.skill_id = {"a"} end}) do
            assert(not pcall(wrong))
        end
        assert(row.hp == 5 and row.name == "renamed")

        hero:SetWeaponType(1); hero:SetEquipmentID(1)
        hero.weaponCfg.back, hero.weaponEquipCfg.quality = 0.5, 4
        local equipment = hero.weaponEquipCfg
        hero.weaponEquipCfg = nil
        assert(hero.weaponEquipCfg == nil)
        hero.weaponEquipCfg = equipment
        assert(hero.weaponEquipCfg.quality == 4 and not pcall(function() hero.weaponCfg = equipment end)))");
    // The rows are shared and not copied for scripts, so the values set there are seen from this
    // side too.
    EXPECT_EQ(enemy->monsterItem()->hp, 5);
    EXPECT_EQ(enemy->monsterItem()->blood_color, 0xFF00FFu);
    EXPECT_EQ(hero->weaponCfg->back, 0.5f);
}

TEST_F(EnemiesTest, ADeadAttackerAndAHiddenVictimMakeNoHit) {
    const Enemy enemy = AddEnemy({0, 0, 5});
    enemy->SetVisible(false, true);
    enemy->OnHit(hero, nullptr, nullptr);
    // The enemy is shown again so that the second attempt can fail for one reason alone, the dead
    // attacker.
    enemy->SetVisible(true, true);
    hero->hasDead = true;
    enemy->OnHit(hero, nullptr, nullptr);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(EnemiesTest, AHealOutlivesItsEnemyButNotTheBattle) {
    hero->battleData->curHp = 50;
    Kill(AddEnemy({0, 0, 5}, {.id = 3}));
    // The heal must reach the hero even though the roster is gone: 50 becomes 60.
    roster->sceneObject()->Destroy();
    Advance(2);
    EXPECT_EQ(hero->battleData->curHp, 60);

    roster = SceneObject::New("roster")->Add<MonsterManager>();
    Kill(AddEnemy({0, 0, 5}, {.id = 3}));
    // Ending the battle removes the heal on its way, so the hero stays at 60.
    GlobalManager::SetInBattle(false);
    Advance(2);
    EXPECT_EQ(hero->battleData->curHp, 60);
    EXPECT_FALSE(SceneObject::Find("heal"));
}

TEST_F(EnemiesTest, TheDoctorsDeathHasItsSceneUntilTheUserHasSeenIt) {
    // The user's number is part of the preference key below. The counter adds up the scene number,
    // so a final 1 means that scene 1 was shown once, and that the second pass, with the flag
    // already set, added nothing.
    Script(R"(Configs.monster[151] = MonsterRow(151); CDataCache.currentUUID = 8; shown = 0
              EventCenter.showSpecialInBattle = function(scene) shown = shown + scene end)");
    for (const int seen : {0, 1}) {
        Preferences::SetInt("killDoctor-8", seen);
        Kill(AddEnemy({0, 0, 5}, {.id = 151}));
        Step();
        EXPECT_EQ(Script<int>("return shown"), 1);
    }
}

TEST_F(EnemiesTest, TheDeathFlagWaitsForTheAnimatorsObject) {
    const Enemy enemy = AddEnemy({0, 0, 5});
    const Handle<SceneObject> model = enemy->animator->sceneObject();
    model->SetActive(false);
    enemy->SetDie(false);
    // The flag is changed twice while the model is inactive. The last value must win, and it
    // reaches the animator one step after the model is active again.
    enemy->SetDie(true);
    Step(3);
    model->SetActive(true);
    EXPECT_FALSE(enemy->animator->GetBool(AniID::death));
    Step();
    EXPECT_TRUE(enemy->animator->GetBool(AniID::death));
}

}  // namespace
