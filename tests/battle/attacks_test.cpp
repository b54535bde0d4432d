/*
 * Fires skills from an enemy, and in one case from the hero, then moves time on with Step and
 * Advance and checks what is in flight, shown as a warning or being animated. The fixture puts one
 * enemy in the arena for every test, and NewSkill supplies a first wave that fires at once,
 * straight ahead, to which AddWave adds more. Delays are given in milliseconds, while Advance
 * takes seconds. Checks made right after Attack see what the call itself does, so the order of
 * calls and steps is part of each expectation.
 */
#include "battle/roles/ani_id.h"
#include "engine/render/line_renderer.h"
#include "support/arena_test.h"

namespace {

using testing::Contains;
using testing::Pair;

class AttacksTest : public ArenaTest {
protected:
    SkillRef EnemySkill(eAttackType type = eAttackType::Line) {
        return NewSkill(type, type == eAttackType::Line ? "OtherBullet" : "OtherBulletThrow");
    }

    /// When projectiles appear, in milliseconds from now, and how many.
    std::vector<std::pair<int, int>> Launches(int milliseconds) {
        std::vector<std::pair<int, int>> launches;
        // The sample comes before the step, so projectiles made by the attack call itself are
        // listed at 0. It sees net growth: one that vanishes within the same 10 ms hides one that
        // appears.
        for (int now = 0, seen = 0; now <= milliseconds; now += 10, Step(1, 0.01)) {
            const auto flying = static_cast<int>(Flying().size());
            if (flying > seen) launches.emplace_back(now, flying - seen);
            seen = flying;
        }
        return launches;
    }

    static int Shown(const std::string& name) {
        // Pooled objects stay under poolRoot while inactive, so the name alone isn't enough and
        // the active flag has to be tested too.
        return static_cast<int>(std::ranges::count_if(
            SceneObject::Find("poolRoot")->transform()->childList(),
            [&](const Transform* child) { return child->name() == name && child->sceneObject()->activeSelf(); }));
    }

    Enemy enemy = AddEnemy({0, 0, 12});
};

TEST_F(AttacksTest, VolleysSlowDownAndEachFiresAllItsWaves) {
    const SkillRef skill = EnemySkill();
    AddWave(skill, 120, -15);
    AddWave(skill, 120, 15);
    enemy->battleData->attackTimes = 3;
    enemy->Attack(skill);
    // The single launches at 0, 50, 150 and 300 start four volleys, the first plus attackTimes = 3
    // more, with gaps growing by 50 ms. Each volley's two side waves follow 120 ms after its own
    // start, at 120, 170, 270 and 420, even when a later volley has already begun.
    EXPECT_THAT(Launches(500), ElementsAre(Pair(0, 1), Pair(50, 1), Pair(120, 2), Pair(150, 1), Pair(170, 2),
                                           Pair(270, 2), Pair(300, 1), Pair(420, 2)));
}

TEST_F(AttacksTest, SideOffsetsAreUncentredAndRunAlongTheRightOfTheFiredDirection) {
    const SkillRef skill = EnemySkill();
    // Without the default wave, the three bullets of the -90 degree wave are the only ones in
    // flight.
    skill->attr->bulletWaveDic->Clear();
    AddWave(skill, 0, -90, 3);
    enemy->Attack(skill);
    std::vector<Vec3> offsets;
    for (const Ref<Bullet>& bullet : Flying()) {
        EXPECT_THAT(bullet->dir, IsNear(Vec3(1, 0, 0)));
        offsets.push_back(bullet->transform->position() - enemy->Muzzle()->position());
    }
    // For a bullet flying along +x, right is -z, so the offsets to the right are -0.4, 0.1 and
    // 0.6. They are 0.5 apart, and their middle lies 0.1 off the muzzle's line.
    EXPECT_THAT(offsets, ElementsAre(IsNear(Vec3(0, 0, 0.4f)), IsNear(Vec3(0, 0, -0.1f)), IsNear(Vec3(0, 0, -0.6f))));
}

TEST_F(AttacksTest, WaitingWavesRunThroughAPauseButNotPastADeath) {
    const SkillRef skill = EnemySkill();
    AddWave(skill, 100, 0);
    AddWave(skill, 200, 0);
    AddWave(skill, 300, 0);
    enemy->Attack(skill);
    GlobalManager::SetPause(true);
    Advance(0.1);
    EXPECT_EQ(Flying().size(), 2);
    // The wave due at 200 ms finds its owner at zero health and is dropped for good. Once the flag
    // allows attacks after death, the wave due at 300 ms adds one projectile and the lost one
    // isn't made up.
    enemy->battleData->curHp = 0;
    Advance(0.1);
    EXPECT_EQ(Flying().size(), 2);
    enemy->isCanDeadAttackFlag = true;
    Advance(0.1);
    EXPECT_EQ(Flying().size(), 3);
}

TEST_F(AttacksTest, EveryVolleyThatWasWarnedOfIsThrownAtItsOwnPoints) {
    const SkillRef rain = EnemySkill(eAttackType::RandomArea);
    rain->random->amout = 3;
    rain->attr->attackTimes = 2;
    rain->showLineTime = 200;
    enemy->battleData->aimingHero = true;
    // The points of an attack that never fired must not be in the way.
    enemy->preCaculateWarning(rain);
    enemy->Attack(rain);
    // Turning away after the attack shows that the throws keep to the warned points and don't
    // follow the enemy's facing.
    enemy->LookAt({10, 0, 12});
    // Two volleys of three points make six; leftovers from the earlier preCaculateWarning call
    // would raise the count.
    EXPECT_EQ(Shown("warning"), 6);

    std::vector<Vec3> points;
    for (const auto& [volley, list] : enemy->battleData->randomVecsWaves->entries()) {
        EXPECT_EQ(list->At(0), hero->GetPos());
        points.insert(points.end(), list->items.begin(), list->items.end());
    }
    GlobalManager::SetPause(true);
    Advance(0.3);
    ASSERT_EQ(Flying().size(), 6);
    // Projectiles are matched to points by position in the list, so volleys must be thrown in the
    // order of the entries, and points in the order of their list.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_THAT(OnGround(Flying()[i]->dir), IsNear(Normalized(OnGround(points[i] - enemy->Muzzle()->position()))));
    }
    EXPECT_EQ(Shown("warning"), 0);
}

TEST_F(AttacksTest, ABombAttackEndsQuietlyWhenItsWavesRunOutAndNoRandomAreaIsThrownAtABoss) {
    const SkillRef bombs = EnemySkill(eAttackType::RandomBoom);
    bombs->randomBomb->amout = 2;
    bombs->randomBomb->delay = 50;
    // Both times outlast the 500 ms of the check, while attackTimes = 3 asks for more waves than
    // the two bombs can fill.
    bombs->randomBomb->damageTime = bombs->randomBomb->effectTime = 1000;
    bombs->attr->attackTimes = 3;
    enemy->Attack(bombs);
    Advance(0.5);
    EXPECT_EQ(Shown("bullet"), 2);

    const SkillRef rain = NewSkill(eAttackType::RandomArea, "MyBulletThrow");
    rain->random->amout = 2;
    hero->Attack(AddEnemy({5, 0, 5}, {.kind = "BossEnemyControl", .id = 2}), rain);
    EXPECT_THAT(Flying(), IsEmpty());
    hero->Attack(enemy, rain);
    EXPECT_EQ(Flying().size(), 2);
}

TEST_F(AttacksTest, AnEnemysLinesFollowEachAngleThroughItsBouncesAndTurnRed) {
    const SkillRef skill = EnemySkill();
    // This wave has the same angle as the default one, so the two share their lines: two angles
    // with one bounce each give four lines, not six.
    AddWave(skill, 50, 0);
    AddWave(skill, 50, 90);
    skill->attr->reflect = 1;
    skill->showLineTime = 800;
    AddBox("Block", {0, 1, 5}, {1, 2, 1});
    enemy->Attack(skill);

    std::vector<Vec3> ends;
    const auto lines = enemy->sceneObject()->GetAllInChildren<LineRenderer>();
    for (const Handle<LineRenderer> line : lines)
        ends.push_back(line->transform()->TransformPoint(line->positions.at(1)));
    const auto at = [](float x, float z) { return IsNear(Vec3(x, 1.5f, z), 1e-3f); };
    // The first line stops 0.1 short of the block's face at z = 5.5 and its bounce runs back to
    // 14.9. The 90 degree pair starts at z = 11.4, the muzzle's place, and spans the arena from
    // side to side.
    EXPECT_THAT(ends, ElementsAre(at(0, 5.6f), at(0, 14.9f), at(-9.9f, 11.4f), at(9.9f, 11.4f)));
    Advance(0.78);
    EXPECT_LT(lines.at(0)->startColor.g, 0.1f);
    EXPECT_THAT(Flying(), IsEmpty());
    // This step reaches the 800 ms of showLineTime, when the first wave leaves and the lines are
    // removed.
    Step();
    EXPECT_EQ(Flying().size(), 1);
    EXPECT_FALSE(enemy->sceneObject()->GetInChildren<LineRenderer>());

    enemy->Attack(skill);
    // The second attack is still in its warning time when its owner dies, and the event must
    // nevertheless come exactly once.
    enemy->battleData->curHp = 0;
    enemy->Die(hero, nullptr, nullptr);
    Advance(1);
    EXPECT_THAT(TakeEvents(), Contains("trigger 1 enemy1").Times(1));
}

TEST_F(AttacksTest, AnEnemysSkillAnimationLastsAsLongAsItsClipUnlessANewerOneBegins) {
    // Time adds up over the calls, in whole steps of 10 ms. The index is set by 50 ms and cleared
    // by 550 ms, which gives the clip 500 ms.
    const auto indexAfter = [&](int milliseconds) {
        Step(milliseconds / 10, 0.01);
        return enemy->animator->GetInteger(AniID::skillIndex);
    };
    enemy->SetSkillAnimation(1, 1);
    EXPECT_EQ(indexAfter(40), 0);
    EXPECT_EQ(indexAfter(10), 1);
    EXPECT_EQ(indexAfter(490), 1);
    EXPECT_EQ(indexAfter(10), 0);

    enemy->SetSkillAnimation(1, 1);
    indexAfter(400);
    enemy->SetSkillAnimation(1, 1);
    // This is 700 ms after the first start, whose own end at 550 ms must not cut off the animation
    // begun at 400 ms.
    EXPECT_EQ(indexAfter(300), 1);
}

}  // namespace
