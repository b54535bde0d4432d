/*
 * Checks the battle screen from outside: a test changes battle data or raises an event of the
 * `EventCenter`, steps the clock, and reads the widgets. Health, level and experience are written
 * straight into the data, and the view learns of some changes only through an event, so the
 * helpers of `BattleDisplay` do both in the right order. Animated values are read at chosen
 * moments, which ties the expected numbers to the lengths of the animations. The last test draws
 * the whole screen and samples its pixels.
 */
#include "core/event_center.h"
#include "core/game_main.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "hud_test.h"
#include "resources/manager.h"
#include "support/picture.h"
#include "ui/views/ui_manager.h"

namespace {

const EnemyRecipe kBoss{.kind = "BossEnemyControl", .id = 2};

class BattleDisplay : public HudTest {
protected:
    BattleDisplay() {
        // Tests compare the running total, which catches a batch that ends twice as well as one
        // that does not end.
        events.OnAllPlayerExpBarAnimaComplete.Add([this] { ++batchesDone; });
    }

    static float Fill(Handle<Transform> bar, std::string_view part) {
        return bar->Find(part)->sceneObject()->Get<Image>()->fillAmount();
    }
    bool Shows(std::string_view path) const { return Part<Transform>(path)->sceneObject()->activeSelf(); }
    // The field alone tells the view nothing; the event makes it read the health again, and the
    // step lets the change show.
    void SetHealth(int hp) {
        hero->battleData->curHp = hp;
        events.updateBattleUI();
        Step();
    }
    // The bar shows its share by its width: 82.4 of 412 is 0.2.
    float ExpRate() const { return expBar->sizeDelta().x / kExpBarWidth; }
    std::string Level() const { return Part<Text>("playerLevel/badge/playerLevelTxt")->text(); }
    // The data holds the whole gain before the first coin arrives, and the bar catches up coin by
    // coin. The 7 marks the batch and must match the one in `Collect`; a coin with another number
    // does not count.
    void Gain(int experience, int coins) {
        hero->playerData()->AddExp(experience, false);
        events.OnBeforeCoinCollect(coins, 7);
    }
    void Collect(int coins) {
        for (int i = 0; i < coins; ++i) events.OnSingleCoinCollect(7);
    }

    static constexpr float kExpBarWidth = 412;
    EventCenter& events = Service<EventCenter>();
    Handle<RectTransform> expBar = Part<RectTransform>("playerLevel/track/expProgress");
    Handle<RectTransform> playerBar = Part<RectTransform>("playerBloodRectTrans/progressBar");
    int batchesDone = 0;
};

// Two enemies stand there but one bar shows, as the boss gets none in this container.
TEST_F(BattleDisplay, EnemyBarsFollowLagAndAreReusedByKind) {
    const Enemy enemy = AddEnemy({3, 0, 4});
    AddEnemy({-3, 0, 4}, kBoss);
    Step();
    ASSERT_EQ(InSight("bloodContainer").size(), 1u);
    const Handle<RectTransform> bar = InSight("bloodContainer")[0];
    EXPECT_THAT(OnScreen(bar), IsNear(OnScreen(enemy->GetHeadPos()), 0.1f));

    enemy->battleData->curHp = 50;
    Advance(1);
    EXPECT_EQ(Fill(bar, "bar"), 0.5f);
    // The front strip takes the new share at once and the back strip trails: 0.65 after one
    // second, level with the front 0.3 s later.
    EXPECT_NEAR(Fill(bar, "bg"), 0.65f, 0.01);
    Advance(0.3);
    EXPECT_EQ(Fill(bar, "bg"), 0.5f);

    // The hidden enemy gives its bar back. Of the two enemies added next, the plain one takes that
    // bar and the elite needs one of its own kind, hence two children and not three.
    enemy->m_ShowBloodUI = false;
    Step();
    EXPECT_THAT(InSight("bloodContainer"), IsEmpty());
    const Enemy elite = AddEnemy({5, 0, 0});
    elite->isElite = true;
    // Without a maximum there is no share to work out, and the bar must read 0.
    AddEnemy({-5, 0, 0})->battleData->maxHp = 0;
    Step();
    EXPECT_EQ(Part<Transform>("bloodContainer")->childCount(), 2);
    EXPECT_EQ(Fill(bar, "bar"), 0);

    elite->sceneObject()->Destroy();
    Step(2);
    EXPECT_THAT(InSight("bloodContainer"), ElementsAre(bar));
}

// Enemies beyond the top or bottom edge get an arrow at that edge, in line with them; the one at z
// = 2 is in view and gets none. A wider camera brings them all into view, and the arrows go.
TEST_F(BattleDisplay, ArrowsPointAtEnemiesAboveAndBelow) {
    const auto arrows = [&] {
        std::vector<Handle<RectTransform>> found = InSight("");
        std::erase_if(found, [](auto child) { return child->name() != "arrow"; });
        // Sorted by height, index 0 is the arrow at the bottom edge and index 1 the one at the
        // top, which is flipped by a scale of -1.
        std::ranges::sort(found, {}, [](auto arrow) { return arrow->position().y; });
        return found;
    };
    GameMain::mainCamera()->orthographicSize = 6;
    const Enemy above = AddEnemy({2, 0, 12}, kBoss), below = AddEnemy({-1, 0, -12});
    AddEnemy({2, 0, 2});
    Step(3);
    ASSERT_EQ(arrows().size(), 2u);
    EXPECT_THAT(OnScreen(arrows()[0]), IsNear(Vec2(OnScreen(below->GetPos()).x, 0), 0.1f));
    EXPECT_THAT(OnScreen(arrows()[1]), IsNear(Vec2(OnScreen(above->GetPos()).x, 1334), 0.1f));
    EXPECT_EQ(arrows()[0]->localScale().y, 1);
    EXPECT_EQ(arrows()[1]->localScale().y, -1);

    GameMain::mainCamera()->orthographicSize = 30;
    Step();
    EXPECT_THAT(arrows(), IsEmpty());
}

// As soon as a boss is there the level panel goes, but the boss bar comes only when the warning
// has ended. In between neither shows, which `shown` gives as an empty text.
TEST_F(BattleDisplay, TheBossBarWaitsForTheWarning) {
    const auto shown = [&] {
        Step();
        return std::string(Shows("playerLevel") ? "level" : "") + (Shows("bossBlood") ? "boss" : "");
    };
    EXPECT_EQ(shown(), "level");
    AddEnemy({0, 0, 5}, kBoss);
    EXPECT_EQ(shown(), "");
    events.OnShowBeforeBossWarning(true);
    EXPECT_EQ(shown(), "");
    events.OnShowBeforeBossWarning(false);
    EXPECT_EQ(shown(), "boss");

    Part<Image>("bossBlood/Image/Progress")->SetFillAmount(0.5f);
    Advance(2);
    EXPECT_NEAR(Part<Image>("bossBlood/Image/otherProgress")->fillAmount(), 0.9f, 0.02);

    roster->Clear();
    // With the roster empty, the panel depends on the Lua global `Mode`. It is set while the view
    // is off, so that switching the view on picks it up.
    for (const auto& [mode, expected] :
         {std::pair("Challenge", ""), {"Endless", "level"}, {"Other", ""}, {"Match", "level"}}) {
        view->SetActive(false);
        lua().globals().Set("Mode", mode);
        view->SetActive(true);
        EXPECT_EQ(shown(), expected) << mode;
    }
    // After four rounds of off and on there is still one subscriber, so the view does not
    // subscribe again on top of an old subscription.
    EXPECT_EQ(events.OnStageInitPlayerInfo.slot()->Count(), 1);
    EXPECT_EQ(events.playerInjured.slot()->Count(), 1);
}

TEST_F(BattleDisplay, ThePlayersBarShowsHealth) {
    EXPECT_THAT(OnScreen(playerBar), IsNear(OnScreen(hero->GetXZPos()) + Vec2(0, 100), 0.1f));
    // From half health up, red is twice the missing share: 80 of 100 gives 2 * 0.2 = 0.4. Below
    // half, green is twice the share left: 25 gives 0.5. At 90 the bar is plain green, not the 0.2
    // red of that rule.
    for (const auto& [hp, color] :
         {std::pair(90, Color{0, 1, 0}), {80, {0.4f, 1, 0}}, {60, {0.8f, 1, 0}}, {50, {1, 1, 0}}, {25, {1, 0.5f, 0}}}) {
        SetHealth(hp);
        EXPECT_THAT(Part<Image>("playerBloodRectTrans/progressBar/playerBloodProgress")->color(), IsColor(color));
    }
    EXPECT_EQ(Part<Text>("playerBloodRectTrans/playerBloodNumTxt")->text(), "25");
    EXPECT_EQ(Fill(playerBar, "playerBloodProgress"), 0.25f);
    EXPECT_GT(Fill(playerBar, "playerBloodProgressTweenBg"), 0.9f);
    Advance(1);
    EXPECT_EQ(Fill(playerBar, "playerBloodProgressTweenBg"), 0.25f);

    const float authored = playerBar->sizeDelta().x;
    // The width is the authored one times 1 + percent, held between 0.2 and 2: 0.5 gives 1.5, 5
    // would give 6 and stops at 2, and -5 stops at 0.2. Calls do not build on each other.
    for (const auto& [percent, share] : {std::pair(0.5f, 1.5f), {5, 2}, {-5, 0.2f}}) {
        events.updateBattleBlood(percent);
        EXPECT_FLOAT_EQ(playerBar->sizeDelta().x, authored * share);
    }
}

// With enough health a hit gives one flash, which is over after 0.34 s. At 30 of 100 the glow
// keeps pulsing and is still there after 2.8 s, and a single point more ends it.
TEST_F(BattleDisplay, TheGlowFlashesOrPulsesUntilHealed) {
    const Handle<FadeGroup> glow = Part<FadeGroup>("hurtUI");
    events.playerInjured();
    Advance(0.14);
    EXPECT_NEAR(glow->alpha(), 0.5f, 0.01);
    Advance(0.2);
    EXPECT_EQ(glow->alpha(), 0);

    SetHealth(30);
    events.playerInjured();
    Advance(2.8);
    EXPECT_NEAR(glow->alpha(), 0.5f, 0.01);
    SetHealth(31);
    Advance(0.1);
    EXPECT_EQ(glow->alpha(), 0);
}

TEST_F(BattleDisplay, TheExperienceBarFollowsTheCoinsAndRestsBetweenThem) {
    // The panel is given a second to settle, as its resting place is compared exactly further
    // down.
    Advance(1);
    const Vec2 home = Part<RectTransform>("playerLevel")->anchoredPosition();
    // 50 experience over 5 coins is 10 a coin, and this level takes 100, so two coins make 0.2.
    // The coin with number 6 adds nothing.
    Gain(50, 5);
    events.OnSingleCoinCollect(6);
    Collect(2);
    Advance(0.5);
    EXPECT_NEAR(ExpRate(), 0.2f, 1e-4);
    // No tween may keep running while the bar waits for the next coin.
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    Collect(3);
    Advance(0.5);
    EXPECT_NEAR(ExpRate(), 0.5f, 1e-4);
    EXPECT_EQ(batchesDone, 1);
    // The batch is already complete, so one more coin is logged and does not end it a second time.
    Collect(1);
    Advance(0.5);
    EXPECT_EQ(TimesLogged("收集金币的数量过多"), 1);
    EXPECT_EQ(batchesDone, 1);

    Gain(40, 2);
    Collect(1);
    Step(2);
    EXPECT_NE(Part<RectTransform>("playerLevel")->anchoredPosition(), home);
    // Stopping early brings the bar to the full gain and the panel back to its place within the
    // call, without a step. That ends a batch, and so does the empty gain after it, which takes
    // the count from 1 to 3.
    events.OnStopCollectingCoin();
    EXPECT_NEAR(ExpRate(), 0.9f, 1e-4);
    EXPECT_EQ(Part<RectTransform>("playerLevel")->anchoredPosition(), home);
    Gain(0, 0);
    EXPECT_EQ(batchesDone, 3);
}

// Level 1 takes 100 and level 2 takes 150, so 300 leaves 50 of the 200 for level 3, a bar of 0.25.
// Passing a level does not end the batch; reaching the final share does.
TEST_F(BattleDisplay, ABatchCrossesLevelsAndEndsOnce) {
    const int fittings = hero->transform()->childCount();
    Gain(300, 4);
    Collect(4);
    Advance(0.8);
    EXPECT_EQ(Level(), "2");
    ASSERT_EQ(hero->transform()->childCount(), fittings + 2);
    // What the level-up adds comes after the children counted before the gain. This last one is
    // switched off in the end, not destroyed, so the handle stays good.
    const Handle<SceneObject> levelUp = hero->transform()->GetChild(fittings + 1)->sceneObject();
    Advance(0.7);
    EXPECT_EQ(Level(), "3");
    EXPECT_EQ(batchesDone, 0);
    Advance(0.5);
    EXPECT_TRUE(levelUp->activeSelf());
    EXPECT_NEAR(ExpRate(), 0.25f, 1e-4);
    EXPECT_EQ(batchesDone, 1);
    Advance(0.6);
    EXPECT_FALSE(levelUp->activeSelf());

    // The last level: the bar stays full, and no further level is shown.
    Gain(1000, 3);
    Collect(3);
    Advance(2);
    EXPECT_EQ(Level(), "3");
    EXPECT_NEAR(ExpRate(), 1, 1e-4);
    EXPECT_EQ(batchesDone, 2);
}

// 130 less the 100 of level 1 leaves 30 of 150, which is 0.2. The third coin must neither add to
// that nor keep the batch from ending.
TEST_F(BattleDisplay, ACoinTooManyDuringALevelUpStillEndsTheBatch) {
    Gain(130, 2);
    Collect(3);
    Advance(2);
    EXPECT_EQ(Level(), "2");
    EXPECT_NEAR(ExpRate(), 0.2f, 1e-4);
    EXPECT_EQ(batchesDone, 1);
}

TEST_F(BattleDisplay, ALevelThatNeedsNoExperienceShowsAnEmptyBar) {
    Script("Configs.level_battle[3].battle_exp = 0");
    // The Lua table was changed behind the loaded settings, so they are dropped before the level
    // is read again.
    Res::Manager::UnLoadSetting();
    hero->playerData()->SetCurLevel(3);
    events.OnStageInitPlayerInfo();
    Gain(40, 2);
    Collect(2);
    Advance(1);
    // 40 of 0 has no useful share, and the bar must show empty.
    EXPECT_EQ(ExpRate(), 0);
    EXPECT_EQ(Level(), "3");
    EXPECT_EQ(batchesDone, 1);
}

TEST_F(BattleDisplay, OutlivesWhatItShowsAndLeavesNothingBehind) {
    // In Lua `1 / 0` is infinity. A round starts a batch with an infinite number of coins, then
    // one with a single coin; the second completes, so two rounds end two batches.
    const auto raiseEverything = [&] {
        Script(R"(local E = EventCenter
            E.OnStageInitPlayerInfo() E.updateBattleUI() E.playerInjured() E.updateBattleBlood(1 / 0)
            E.OnBeforeCoinCollect(1 / 0, 1) E.OnSingleCoinCollect(1) E.OnBeforeCoinCollect(1, 2) E.OnSingleCoinCollect(2))");
        Step(3);
    };
    AddEnemy({3, 0, 3});
    hero->battleData->curHp = 10;
    // A level beyond the last one in the tables.
    hero->playerData()->SetCurLevel(99);
    raiseEverything();
    // This number is still on its way when its target is destroyed.
    numbers->Show("hurt", nullptr, hero, "1");
    hero->sceneObject()->Destroy();
    Step();
    raiseEverything();
    EXPECT_EQ(batchesDone, 2);

    UI::UIManager::Clear("BattleView");
    Step(3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Closing the view must take its subscriptions and tweens along; the events raised after that
    // must find nothing that is gone.
    EXPECT_FALSE(events.OnStageInitPlayerInfo);
    raiseEverything();
    Advance(2);
}

class BattleDisplayLook : public BattleDisplay, public testing::WithParamInterface<std::tuple<int, int, bool>> {};

// Fills the screen with each kind of widget at once and checks a few spots by colour. The boss
// fight swaps the top panel and adds the warning, low health and the glow.
TEST_P(BattleDisplayLook, EverythingIsOnTheScreen) {
    const auto [width, height, bossFight] = GetParam();
    Screen::Resize(width, height);
    GameMain::mainCamera()->orthographicSize = 9;
    GameMain::mainCamera()->backgroundColor = Color::FromRgb(0x3A5560);
    GameMain::FitCamera();
    FloatDamage::using_new_float_txt() = true;
    Part<Text>("stageName")->SetText("Ember Vault  3/10");
    Part<Text>("bossBlood/bossName")->SetText("The Warden");
    const Enemy plain = AddEnemy({-3, 0, 3}), elite = AddEnemy({3, 0, 2}), moon = AddEnemy({2.5f, 0, -4});
    elite->isElite = moon->isBlood = true;
    AddEnemy({-2, 0, -14});
    AddEnemy({1.5f, 0, 14}, bossFight ? kBoss : EnemyRecipe());
    // The boss bar waits for a warning to end, so one is raised and lowered first.
    events.OnShowBeforeBossWarning(true);
    events.OnShowBeforeBossWarning(false);
    Gain(190, 1);
    events.OnStageInitPlayerInfo();
    Step();
    for (const Enemy enemy : {plain, elite, moon}) enemy->battleData->curHp = 60;
    Part<Image>("bossBlood/Image/Progress")->SetFillAmount(0.7f);
    Part<Transform>("bossWarning")->sceneObject()->SetActive(bossFight);
    numbers->Show("damage", hero, plain, "-40");
    numbers->Show("critical", hero, elite, "-128", true);
    numbers->Show("hurt", moon, hero, "-75");
    numbers->Show("heal", nullptr, moon, "+12");
    SetHealth(bossFight ? 25 : 85);
    if (bossFight) events.playerInjured();
    Advance(0.4);

    const Picture picture;
    // Offsets are in units of a layout 750 wide; at 1080 one unit is 1.44 pixels.
    const float unit = static_cast<float>(width) / 750;
    const auto at = [&](Handle<Transform> widget, Vec2 offset) { return picture.At(OnScreen(widget) + offset * unit); };
    EXPECT_THAT(at(InSight("bloodContainer")[0], {-20, 18}), IsColor(Color::FromRgb(0xFF5A5F), 0.25f));
    EXPECT_THAT(at(Part<Transform>("pause"), {10, 0}), IsColor(Color::FromRgb(0xF2F4FA)));
    EXPECT_THAT(at(Part<Transform>(bossFight ? "bossBlood" : "playerLevel"), {0, 8}),
                IsColor(Color::FromRgb(bossFight ? 0xFF5A5F : 0x2FD4C4), 0.1f));
    // At the left edge the red can come only from the glow, as the background has little of it.
    EXPECT_EQ(picture.At(2, height / 3).r > 0.5f, bossFight);
    const Rect aboveElite{OnScreen(elite->GetPos()).x - 150, OnScreen(elite->GetPos()).y + 90 * unit, 300, 150 * unit};
    // The number is moving and made of thin glyphs, so its colour is counted over a box and not
    // read at one point.
    EXPECT_GT(picture.Count(aboveElite, Color::FromRgb(0xFFB83D), 0.1f), 200);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleDisplayLook,
                         testing::Values(std::tuple(750, 1334, false), std::tuple(1080, 2400, true)));

}  // namespace
