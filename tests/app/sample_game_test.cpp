/*
 * Plays the packaged sample game from the outside, through clicks, keys and scripts, and judges it
 * by the lines it logs, the views it shows and the errors it reports. Some tests run the packaged
 * build as it stands. Others copy a script or asset, change it, pack it over the original content
 * and launch the result, or offer it to the game from a local server. A log check says something
 * about a step only if older lines were cleared first, and settings in config have to be made
 * before the launch that is to use them.
 */
#include "battle/roles/player_control.h"
#include "core/shared_state.h"
#include "engine/io/files.h"
#include "engine/scene/clock.h"
#include "pack/packer.h"
#include "support/game_test.h"
#include "support/gamer.h"
#include "support/static_server.h"

namespace {

class SampleGameTest : public GameTest {
protected:
    // Looked up anew on each call, so a test must have a battle running before it uses the result.
    Role hero() { return Service<Data>().playerControl; }

    void BeginBattle() {
        gamer.Launch(BuildPath("packaged"));
        gamer.Click("start");
        Advance(2);
    }

    /// Launches the game as on a new device, and gives each death and stage with its frame and place.
    std::vector<std::string> PlayedEvents() {
        // An empty folder for each run keeps what one run saves, such as the tutorial having been
        // seen, from changing the next.
        const TempFolder device;
        config.writablePath = device.path();
        gamer.Launch(BuildPath("packaged"));
        log.clear();
        // With frame and place in the line, two runs are equal only if every death falls on the
        // same frame at the same spot, not merely in the same order.
        Script("EventCenter.monsterDie:Add(function(id, place) print(Time.frameCount, id, place) end)");
        gamer.PlayChapter();
        // Copied before Shutdown, so that anything logged while the game ends stays out of the
        // comparison.
        const std::vector<std::string> events = log;
        Shutdown();
        return events;
    }

    /// Launches the sample game with some of its files changed: each is named by its path in the content folder,
    /// with what makes the new text of the old.
    void LaunchChanged(const std::map<std::string, std::function<std::string(std::string)>>& edits) {
        // Each path begins with a slash, because it is joined directly to "content" and to the
        // folder of changes. The edited copy lies at the same relative path as the original, which
        // itself is never written to.
        for (const auto& [path, edit] : edits)
            Files::Write(changes.path() + path, edit(Files::Read(SourcePath("content" + path))));
        // The folder of changes comes second and has to win over the content folder wherever both
        // hold a path.
        Pack({.content = {SourcePath("content"), changes.path()}, .out = changed.path()});
        gamer.Launch(changed.path());
    }

    /// Plays on until the log shows `line`, for at most five minutes of the game's time.
    bool PlayUntil(std::string_view line) {
        // The log is looked at before each act, so a line left from earlier ends the loop at once;
        // clear the log first. Five minutes over 3000 acts comes to a tenth of a second for each.
        for (int act = 0; act < 3000 && !Logged(line); ++act) gamer.Act();
        // Looks once more, since the last act may be the one that logged the line.
        return Logged(line);
    }

    Gamer gamer{*this};
    // Members rather than locals of LaunchChanged, so that the packed folder outlives that call
    // while the game runs from it.
    TempFolder changes, changed;
};

TEST_F(SampleGameTest, ANewcomerWinsAndTheSameSeedGivesTheSameGame) {
    const std::vector<std::string> events = PlayedEvents();
    EXPECT_THAT(events, testing::IsSupersetOf({"stage 1", "stage 2", "stage 3", "stage 4", "victory"}));
    // Nothing sets a seed between the two runs, so both start from the same one. This compares
    // deaths as well as stages.
    EXPECT_EQ(PlayedEvents(), events);
}

TEST_F(SampleGameTest, TheTutorialLetsOnlyStartThroughAndIsShownOnce) {
    gamer.Launch(BuildPath("packaged"));
    Script("EventCenter.OnHallAniStateEnter:Add(function(tag) print('entered ' .. tag) end)");
    // The same click is made again after the tutorial. Its success there shows that the listener
    // works, so the silence here is the tutorial's doing.
    gamer.Click("hero");
    Advance(0.5);
    EXPECT_FALSE(Logged("entered LeisureA1"));

    gamer.Click("start");
    gamer.Click("pause");
    gamer.Click("leave");
    Step(2);
    gamer.Click("ok");
    Step(2);
    gamer.Click("hero");
    Advance(0.5);
    EXPECT_TRUE(Logged("entered LeisureA1"));
}

TEST_F(SampleGameTest, TheKeysMoveTheHeroExceptDuringAPause) {
    BeginBattle();
    TestUser user(*this);
    // The key stays down to the end of the test, so the hero has to stop for the pause and set off
    // again on resume without a new press.
    user.HoldKey("D");
    Advance(0.3);
    EXPECT_GT(hero()->GetPos().x, 1);

    gamer.Click("pause");
    const Vec3 place = hero()->GetPos();
    Advance(1);
    // Unpaused, more than 1 unit in 0.3 seconds would make over 3 in this second, far beyond the
    // tolerance of 0.2.
    EXPECT_THAT(hero()->GetPos(), IsNear(place, 0.2f));
    gamer.Click("resume");
    Advance(0.3);
    EXPECT_GT(hero()->GetPos().x, place.x + 1);
}

TEST_F(SampleGameTest, DefeatLeadsBackToTheLobby) {
    BeginBattle();
    // With a single hit point left and no attacks of his own, the hero should fall well within the
    // 30 seconds.
    hero()->battleData->curHp = 1;
    hero()->DontAttack(true);
    Advance(30);
    EXPECT_TRUE(Logged("defeat"));
    gamer.Click("home");
    EXPECT_TRUE(Gamer::Shows("LobbyView"));
}

TEST_F(SampleGameTest, EveryPowerWorksBesideEveryOther) {
    BeginBattle();
    // Learns the chapter's whole list at once, where normal play would offer the skills bit by
    // bit.
    Script(R"(for _, id in ipairs(Configs.chapter[1].unlock_skill) do
                  require("battle/skills").Learn(Data.playerControl, id)
              end)");
    gamer.PlayChapter();
    EXPECT_TRUE(Logged("victory"));
}

TEST_F(SampleGameTest, MistakesInTheTablesAreNamedWhereTheyAreMetAndThePlayGoesOn) {
    // This local hides the fixture's folder of the same name.
    const TempFolder changes, packaged;
    const std::string config = "/scripts/common/config.lua";
    // The lines are appended, so they run once the tables are filled and alter single cells. Row 3
    // is put into both group_2 of stage 101 and group_1 of stage 102, so the bad model is met more
    // than once.
    Files::Write(changes.path() + config, Files::Read(SourcePath("content" + config)) + R"(
        Configs.monster[3].model = "beetel"
        Configs.monster[5].ai = "toadd"
        Configs.stage[101].group_2 = { 4, 4, 3, 2, 2 }
        Configs.stage[102].group_1 = { 5, 12, 4, 3 }
        table.insert(Configs.chapter[1].unlock_skill, 119))");
    Pack({.content = {SourcePath("content"), changes.path()}, .out = packaged.path()});

    gamer.Launch(packaged.path());
    gamer.PlayChapter();
    EXPECT_TRUE(Logged("victory"));
    const std::string misnamed =
        R"(Configs.monster row 3, column model: no monster template is named "beetel"; chapter/chapter1 lists the )"
        "templates slime, bigSlime, beetle, watcher, toad, wisp, bat, ram and 1 more; the monster is left out";
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors,
                testing::IsSupersetOf(std::vector<std::string>{
                    misnamed,
                    "Configs.stage row 101, column group_2: lists 5 monsters, but its wave of map 1 has 4 spawn "
                    "points (monsterPos in mapObj/levelData); entry 5 is left out",
                    "Configs.stage row 102, column group_1, entry 2: there is no monster 12; Configs.monster "
                    "has the rows 1, 2, 3, 4, 5, 6, 7, 8 and 1 more; it is left out",
                    "Configs.monster row 5, column ai: there is no tree behavior/toadd; behavior/ holds bat, beetle, "
                    "golem, ram, slime, toad, watcher, wisp; the monster is left out",
                }));
    // The 119 is appended to a list of 20, hence entry 21. Only the start of the message is
    // compared, because the skills looked up by then depend on the play.
    EXPECT_THAT(errors, testing::Contains(testing::StartsWith("Configs.chapter row 1, column unlock_skill, entry 21: "
                                                              "roleskill has no skill 119 (of those looked up so far "
                                                              "it has 1, 101, 102")));
    // Monster 3 is due in two stages, yet its mistake may be reported only once.
    EXPECT_EQ(std::ranges::count(errors, misnamed), 1);
}

TEST_F(SampleGameTest, BadColumnsAreNamedAndTheirEntriesLeftOutWhileTheChapterGoesOn) {
    // Each pair holds a line of Lua and the exact message it must lead to. The first line moves
    // the value to a misspelt column, which is why modle appears among the row's other columns.
    const std::pair<std::string, std::string> mistakes[] = {
        {R"(Configs.monster[3].modle, Configs.monster[3].model = "beetle", nil)",
         "Configs.monster row 3, column model: is missing, where a string belongs (the row's other columns are "
         "ai, atk, blood_color, drop, hp, id, modle, name, push, restore_hp, size, skill_id, type); the monster is "
         "left out"},
        {"Configs.monster[4].skill_id = nil",
         "Configs.monster row 4, column skill_id: is missing, where a list belongs (the row's other columns are "
         "ai, atk, blood_color, drop, hp, id, model, name, push, restore_hp, size, type); the monster is left out"},
        {R"(Configs.monster[7].hp = "90")",
         R"(Configs.monster row 7, column hp: is the string "90", where a number belongs; the monster is left out)"},
        {"Configs.stage[101].group_1 = 10",
         "Configs.stage row 101, column group_1: is the number 10, where a list of monster ids belongs; wave 1 is "
         "left out"},
        {"Configs.stage[102].exp = { 140 }",
         "Configs.stage row 102, column exp: is a table, where a number belongs; the stage is left out"},
    };
    const TempFolder changes, packaged;
    const std::string config = "/scripts/common/config.lua";
    std::string changed = Files::Read(SourcePath("content" + config));
    // The newline comes first, so a change can't run into the last line of the file or into the
    // change before it.
    for (const auto& [change, message] : mistakes) changed += "\n" + change;
    Files::Write(changes.path() + config, changed);
    Pack({.content = {SourcePath("content"), changes.path()}, .out = packaged.path()});

    gamer.Launch(packaged.path());
    log.clear();
    gamer.PlayChapter();
    EXPECT_THAT(log, testing::IsSupersetOf({"stage 1", "stage 3", "stage 4", "victory"}));
    // The bad exp drops the whole of stage 102, while the bad group_1 costs stage 101 just its
    // first wave, so stage 1 is still announced.
    EXPECT_FALSE(Logged("stage 2"));
    const std::vector<std::string> errors = TakeErrors();
    for (const auto& [change, message] : mistakes) EXPECT_EQ(std::ranges::count(errors, message), 1) << change;
}

TEST_F(SampleGameTest, WithABadRowOfTheHeroOrTheChapterTheBattleDoesNotBegin) {
    const TempFolder changes, packaged;
    const std::string config = "/scripts/common/config.lua";
    Files::Write(changes.path() + config, Files::Read(SourcePath("content" + config)) + R"(
        Configs.role[1].attack = nil
        Configs.chapter[1].stage_id = "101")");
    Pack({.content = {SourcePath("content"), changes.path()}, .out = packaged.path()});

    gamer.Launch(packaged.path());
    gamer.Click("start");
    Advance(2);
    EXPECT_TRUE(Gamer::Shows("LobbyView"));
    // Exactly these two: both rows are checked although either is enough to stop the battle, and
    // no further error may follow. The string "101" is refused even though it reads as a number.
    EXPECT_THAT(TakeErrors(),
                testing::UnorderedElementsAre(
                    "Configs.role row 1, column attack: is missing, where a number belongs (the row's other columns "
                    "are attack_speed, crit, crit_damage, hp, id, move_speed, skill_id); the battle does not begin",
                    R"(Configs.chapter row 1, column stage_id: is the string "101", where a number belongs; the )"
                    "battle does not begin"));
}

TEST_F(SampleGameTest, AMonsterFiresItsDeathSkillAsItDiesAndLeavesTheStage) {
    LaunchChanged({
        {"/assets/monsterskill.json",
         [](std::string skills) {
             const std::string list = R"("skills": [)";
             // Inserted right behind the opening bracket, so the entry ends in a comma and the
             // list must already hold a skill. The search text has to match the file's spacing
             // exactly.
             return skills.insert(skills.find(list) + list.size(), R"(
                 {"id": 1000012, "name": "Last Gasp", "attackType": "Line", "triggerCon": 3, "effect": "fx/orb",
                  "bulletSpeed": 6, "activeInitArea": true,
                  "initEventList": [{"type": 3, "bulletAttr": {"bulletNum": 1, "dirNum": 6, "offsetAngle": 60}}]},)");
         }},
        {"/scripts/common/config.lua",
         [](std::string config) { return config + "\ntable.insert(Configs.monster[1].skill_id, 1000012)"; }},
    });
    gamer.Click("start");
    Advance(2);
    // The hero has to live until the second stage, or too few deaths would be counted.
    hero()->EnableInvicible(true);
    // The shards are counted inside the death event, so they must be in the list of bullets by the
    // time it is raised.
    Script(R"(EventCenter.monsterDie:Add(function(id, _, monster)
                  local shards = 0
                  for _, bullet in ScriptPoolManager.scriptList:Items() do
                      if bullet.owner == monster then shards = shards + 1 end
                  end
                  print(("monster %d fired %d"):format(id, shards))
              end))");
    log.clear();
    EXPECT_TRUE(PlayUntil("stage 2"));
    // Four slimes come first, and two more when the big slime of the second wave splits.
    EXPECT_EQ(std::ranges::count(log, "monster 1 fired 6"), 6);
}

TEST_F(SampleGameTest, AHitRuleThatFailsOnceTheHitPointsAreDownStillFinishesTheDeath) {
    // Swaps the two arguments, so the call raises an error in the middle of the hit rule.
    LaunchChanged({{"/scripts/battle/rules.lua", [](std::string rules) {
                        const std::string call = "victim:ShowBlood(damage, bullet)";
                        return rules.replace(rules.find(call), call.size(), "victim:ShowBlood(bullet, damage)");
                    }}});
    log.clear();
    // The next stage is reached only if the deaths still count after the failed call.
    EXPECT_TRUE(PlayUntil("stage 2"));
    const std::vector<std::string> errors = TakeErrors();
    // Needed beside the next check, which an empty list would pass.
    EXPECT_THAT(errors, testing::Not(IsEmpty()));
    EXPECT_THAT(errors, testing::Each(HasSubstr("ShowBlood")));
}

TEST_F(SampleGameTest, AnUpdateFromAServerChangesTheRules) {
    const TempFolder changes, site;
    const StaticServer server(site.path());
    const std::string rules = "/scripts/battle/rules.lua";
    // In Lua the later definition replaces the earlier one, so each hit prints a line in place of
    // what it did.
    Files::Write(changes.path() + rules, Files::Read(SourcePath("content" + rules)) +
                                             "function CoreBattleManager.OnHit() print('harmless') end");
    // Packed into the served folder, not into the build that is launched, so the new rule can
    // reach the game only by download.
    Pack({.content = {SourcePath("content"), changes.path()}, .out = site.path(), .assetUrl = server.url("/android")});
    // Must come before BeginBattle, which launches the game.
    config.settings.Set("versionUrl", server.url("/version.json"));

    BeginBattle();
    Advance(2);
    EXPECT_TRUE(Logged("harmless"));
    EXPECT_THAT(server.AccessLog(), HasSubstr("gamelua64"));
    EXPECT_THAT(server.AccessLog(), testing::Not(HasSubstr(".pre")));
}

}  // namespace
