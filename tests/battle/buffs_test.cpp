/*
 * Attaches buffs to enemies through small script helpers and checks what they lock, how long they
 * last and what they cost in health. Attach builds a SkillEvent and hands it to the role, and
 * State later turns the role's flags and the visible effect into words for comparison. An empty
 * string means that the role is free again. The checks are timed shortly before and after a change
 * is due, so the waits depend on the durations given in milliseconds.
 */
#include "engine/animation/animator.h"
#include "support/arena_test.h"

namespace {

class Buffs : public ArenaTest {
protected:
    Buffs() {
        // The effect's name matters: State looks for "aura" below the role's buff root.
        lua().globals().Set("aura", Template(R"({"name": "aura"})"));
        Script(R"(
            function Buff(kind, times, duration, interval)
                local event = SkillEvent.New()
                local buff = event.buffModel
                buff.buffType, buff.times, buff.duration = eBuffType[kind], times, duration
                buff.intervalTime, buff.effect = interval or 0, aura
                return event
            end
            function Attach(role, damage, ...) role:AttachEventBuff(hero, nil, Buff(...), damage, nil) end)");
    }

    /// What the role is under, as words.
    static std::string State(Role role) {
        // The effect may not have been created yet, so the handle is tested before its object is
        // asked. An effect that is present but inactive counts as off.
        const Handle<Transform> aura = role->transform()->Find("buffroot.pre/aura");
        return fmt::format("{}{}{}{}{}{}", role->battleData->canMove ? "" : "rooted ",
                           role->battleData->canAttack ? "" : "disarmed ", role->animator->speed == 0 ? "still " : "",
                           role->battleData->Invincible ? "invincible " : "", role->isFreezenState() ? "numb " : "",
                           aura && aura->sceneObject()->activeSelf() ? "shown" : "");
    }

    Enemy enemy = AddEnemy({0, 0, 6});
};

TEST_F(Buffs, EachKindLocksAndReleasesAndBossesShrugSomeOff) {
    const Enemy boss = AddEnemy({4, 0, 6}, {.kind = "BossEnemyControl", .id = 2});
    // Each row gives the kind, the state expected of an ordinary enemy and that of a boss. A boss
    // keeps the numb state from Frozzen and Sleep, but neither their locks nor their effect.
    const std::array<const char*, 3> cases[] = {
        {"Default", "shown", "shown"},
        {"Burning", "shown", "shown"},
        {"Poison", "shown", "shown"},
        {"Frozzen", "rooted disarmed still numb shown", "numb "},
        {"StandFool", "rooted still shown", ""},
        {"Invincible", "invincible shown", "invincible shown"},
        {"Sleep", "rooted disarmed numb shown", "numb "},
        {"Thunder", "shown", "shown"},
        {"AttackRecoverHP", "shown", "shown"},
    };
    for (const auto& [kind, onEnemy, onBoss] : cases) {
        SCOPED_TRACE(kind);
        Script(fmt::format("Attach(enemy1, 2, '{0}', 1, 1500); Attach(enemy2, 0, '{0}', 1, 1500)", kind));
        // The boss is given 0 damage and must not report any, so the enemy's loss is the sole
        // event. Taking the events also empties the list for the next kind.
        EXPECT_THAT(TakeEvents(), ElementsAre("hp enemy1 -2"));
        Advance(1.4);
        EXPECT_EQ(State(enemy), onEnemy);
        EXPECT_EQ(State(boss), onBoss);
        Advance(0.2);
        EXPECT_EQ(State(enemy) + State(boss), "");
    }
}

TEST_F(Buffs, CyclesDealDamageAndRefuseASecondOfTheirKindWhileOn) {
    Script("Attach(enemy1, 10, 'Burning', 3, 1000, 1000); Attach(enemy1, 50, 'Burning', 2, 1000)");
    Advance(0.5);
    // The samples fall in the middle of each second, from 0.5 to 6.5. Health drops by 10 at the
    // start of each of the three cycles, and the effect rests for a second in between. Had the
    // second buff been accepted, its 50 would show in the first sample.
    for (const auto& [hp, state] :
         {std::pair(90, "shown"), {90, ""}, {80, "shown"}, {80, ""}, {70, "shown"}, {70, ""}, {70, ""}}) {
        EXPECT_EQ(enemy->battleData->curHp, hp);
        EXPECT_EQ(State(enemy), state);
        Advance(1);
    }
}

TEST_F(Buffs, ANewerOneExtendsAndTheOtherVariantKeepsTheLocks) {
    Script("Attach(enemy1, 0, 'Sleep', 1, 1000)");
    Advance(0.6);
    Script("Attach(enemy1, 0, 'Sleep', 1, 1000)");
    Advance(0.6);
    // This is 1.2 s in: the first buff alone would have ended at 1.0, and the second lasts until
    // 1.6.
    EXPECT_FALSE(enemy->canAttack());
    // With two cycles of 1000 ms and no interval this one runs from 1.2 to 3.2 s. The locks must
    // survive the end of the earlier buff at 1.6, and are checked at 3.1 and 3.3.
    Script("Attach(enemy1, 0, 'Sleep', 2, 1000)");
    Advance(1.9);
    EXPECT_EQ(State(enemy), "rooted disarmed numb shown");
    Advance(0.2);
    EXPECT_EQ(State(enemy), "");
}

TEST_F(Buffs, APauseLengthensThem) {
    Script("Attach(enemy1, 0, 'Frozzen', 1, 3000)");
    Advance(0.5);
    GlobalManager::SetPause(true);
    Advance(5);
    GlobalManager::SetPause(false);
    // The 0.5 s before the pause and these 2.3 s make 2.8 of the 3 s; the 5 s of pause don't
    // count.
    Advance(2.3);
    EXPECT_TRUE(enemy->isFreezenState());
    Advance(0.4);
    EXPECT_EQ(State(enemy), "");
}

TEST_F(Buffs, DeathAndTheBattlesEndTakeTheEffectOff) {
    const Enemy survivor = AddEnemy({4, 0, 6});
    // With times at -1 neither buff ends by itself. Two hits of 60 kill the first enemy, while the
    // second stays frozen until the battle is over.
    Script("Attach(enemy1, 60, 'Poison', -1, 500); Attach(enemy2, 0, 'Frozzen', -1, 500)");
    Advance(1.1);
    EXPECT_TRUE(enemy->hasDead);
    EXPECT_EQ(State(enemy), "");
    GlobalManager::SetInBattle(false);
    Advance(0.6);
    EXPECT_EQ(State(survivor), "");
}

TEST_F(Buffs, OddRecordsDoNoHarm) {
    // The values lie just below the range, just past the nine kinds and far outside.
    for (const int kind : {-1, 9, 1000000}) {
        EXPECT_THAT(ScriptError(fmt::format("SkillEvent.New().buffModel.buffType = {}", kind)), HasSubstr("buffType"));
        const auto event = MakeRef<SkillEvent>();
        // The cast goes round the check that scripts meet when they set the field, so
        // AttachEventBuff has to refuse the value itself.
        event->buffModel->buffType = static_cast<eBuffType>(kind);
        enemy->AttachEventBuff(hero, nullptr, event, 5, nullptr);
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("out of range")));
    }
    EXPECT_EQ(State(enemy), "");

    // An endless buff with no duration and no interval must not keep a frame from finishing.
    Script("Attach(enemy1, 0, 'Burning', -1, 0); enemy1:AddEffect(nil)");
    Step(3);
    EXPECT_TRUE(Logged("添加的特效为空！！！"));
}

}  // namespace
