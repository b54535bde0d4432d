/*
 * Checks the floating numbers over struck roles: how many start per update, how long they last,
 * where they stand, and that their objects are used again. Tests put numbers in through `numbers`,
 * which holds them until an update starts some, and look at what is alive in `floatDmgContainer`.
 * There are two ways to animate, a fixed tween and configured sequences played by `runner`; the
 * static switch `using_new_float_txt` picks one.
 */
#include "battle/hooks.h"
#include "core/game_main.h"
#include "engine/render/camera.h"
#include "hud_test.h"
#include "ui/hud/float_txt_utils.h"

namespace {

class DamageNumbers : public HudTest {
protected:
    // The texts count up from 1, so a test can tell which numbers were dropped.
    void Queue(int count) {
        for (int i = 1; i <= count; ++i) numbers->Show("damage", hero, enemy, std::to_string(i));
    }
    std::vector<Handle<RectTransform>> Live() const { return InSight("floatDmgContainer"); }
    static std::string TextOf(Handle<RectTransform> number) { return number->sceneObject()->Get<Text>()->text(); }

    Enemy enemy = AddEnemy({4, 0, 0});
    Handle<FloatTxtUtils> runner = FloatTxtUtils::Inst();
};

TEST_F(DamageNumbers, BurstsAreThrottled) {
    EXPECT_FLOAT_EQ(numbers->min_dur, 0.7f);
    // A burst this large is dropped whole, and nothing appears in the frames after it.
    Queue(60);
    Step(5);
    EXPECT_THAT(Live(), IsEmpty());

    // Of twelve, the two oldest are dropped, "3" and "4" start, and eight wait.
    Queue(12);
    Step();
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_EQ(TextOf(Live()[0]), "3");
    EXPECT_EQ(numbers->pendingCount(), 8);

    const struct {
        Seconds shortest;
        int waiting, spawned;
    } cases[] = {{1, 5, 2}, {1, 30, 4}, {1, 45, 6}, {0.4f, 10, 5}, {0, 45, 2}, {1e-30f, 45, 45}};
    for (const auto& [shortest, waiting, spawned] : cases) {
        numbers->Clear();
        // A large burst would be cut, so the queue is built up in tens with an update after each,
        // while this long duration holds the numbers back. The loop goes by `pendingCount`, which
        // makes up for any that start.
        numbers->min_dur = 99999;
        while (waiting - numbers->pendingCount() > 10) Queue(10), numbers->Update();
        Queue(waiting - numbers->pendingCount());
        numbers->min_dur = shortest;
        numbers->Update();
        EXPECT_EQ(waiting - numbers->pendingCount(), spawned) << shortest << " " << waiting;
    }
}

TEST_F(DamageNumbers, TheFixedTweenLastsLongerForACriticalHit) {
    Script(R"(FloatDamage.instance:Show("damage", hero, enemy1, "normal")
              FloatDamage.instance:Show("damage", nil, enemy1, "critical", true)
              FloatDamage.instance:Show(nil, nil, enemy1, "ignored"))");
    Step(25);
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_FLOAT_EQ(Live()[0]->localScale().x, 1.4f);
    EXPECT_FLOAT_EQ(Live()[1]->localScale().x, 1.8f);
    EXPECT_THAT(OnScreen(Live()[1]).y - OnScreen(enemy->GetPos()).y, testing::FloatNear(195, 30.1f));
    // Counted from the start, the normal number is gone at frame 40 (25 + 14 + 1) and the critical
    // one at frame 65, or 0.8 s and 1.3 s.
    for (const auto& [frames, left] : {std::pair(14, 2u), {1, 1u}, {24, 1u}, {1, 0u}}) {
        Step(frames);
        EXPECT_EQ(Live().size(), left);
    }
    // A missing text, victim or item raises an error, while the missing caster and kind above are
    // accepted.
    EXPECT_NE(ScriptError("FloatDamage.instance:Show('damage', hero, enemy1)"), "");
    EXPECT_NE(ScriptError("FloatDamage.instance:Show('damage', hero, nil, '1')"), "");
    EXPECT_NE(ScriptError("FloatDamage.instance:CollecDamageItem(nil)"), "");
}

TEST_F(DamageNumbers, SequencesFollowVictimAndDirectionAndStayOverTheirPoint) {
    Script("FloatDamage.using_new_float_txt = true");
    float distance = 0;
    for (const Ref<AnimaSeqCfgInfo>& cfg : runner->cfg_info_list()) {
        // Each sequence gets its own distance, 10, 20, 30 and so on, so the place of a number
        // tells which one was played. The interval keeps it alive for the check.
        cfg->anima_seq_item_list = {{.prop = {.pos_OR = {distance += 10}}},
                                    {.propertyType = AnimaPropertyType::Interval, .duration = 1}};
    }
    const struct {
        Role caster, victim;
        bool critical;
        float offset;
    } cases[] = {{hero, enemy, false, 10}, {hero, enemy, true, 20},    {enemy, hero, false, -30},
                 {enemy, hero, true, -40}, {nullptr, enemy, false, 0}, {hero, hero, false, 0}};
    hero->cameraFollow = false;
    for (const auto& [caster, victim, critical, offset] : cases) {
        numbers->Show("damage", caster, victim, "1", critical);
        Step(2);
        // The camera moves while the number is alive, so the number must follow its point in the
        // world and not stay put on the screen.
        GameMain::mainCamera()->transform()->parent()->SetPosition({offset / 10, 0, offset / 5});
        Step();
        EXPECT_THAT(OnScreen(Live().back()), IsNear(OnScreen(victim->GetXZPos()) + Vec2(offset, 0), 0.1f));
    }
}

// A second stream may not add children to the container, so finished numbers must be used again.
TEST_F(DamageNumbers, ASteadyStreamMakesNoNewObjectsUntilItIsCleared) {
    for (const bool sequences : {false, true}) {
        FloatDamage::using_new_float_txt() = sequences;
        const auto stream = [&] {
            for (int frame = 0; frame < 100; ++frame) Queue(2), Step();
            return Part<Transform>("floatDmgContainer")->childCount();
        };
        const int made = stream();
        EXPECT_EQ(stream(), made);
        EXPECT_LE(runner->PlayingCount(), FloatDamage::limit_playing_max_count + 2);

        // Two seconds outlast the running numbers, so idle objects are there to be cleared. The
        // three queued next must go too, or the step would show them.
        Advance(2);
        Queue(3);
        if (sequences) {
            Util::ClearAllPool();
        } else {
            Service<BattleHooks>().clearDamageNumbers();
        }
        Step();
        EXPECT_EQ(Part<Transform>("floatDmgContainer")->childCount(), 0);
    }
}

// A kind without a setup and a sequence without items each log one error and show nothing, and the
// update goes on to the next number.
TEST_F(DamageNumbers, WhatIsMissingCostsOnlyItsNumber) {
    FloatDamage::using_new_float_txt() = true;
    runner->PAM_normal->anima_seq_item_list.clear();
    numbers->Show("shell", nullptr, enemy, "1");
    Queue(1);
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"shell\" needs"), HasSubstr("Count == 0")));
    EXPECT_THAT(Live(), IsEmpty());

    // With the runner gone, queueing and updating must still work.
    runner->sceneObject()->Destroy();
    Step();
    Queue(1);
    Step();
    EXPECT_THAT(Live(), IsEmpty());
    Script("assert(FloatDamage.New().min_dur == 99999)");
    EXPECT_THAT(ScriptError("FloatDamage.instance:Show('damage', nil, hero, '1', true, 0)"), HasSubstr("too many"));
}

}  // namespace
