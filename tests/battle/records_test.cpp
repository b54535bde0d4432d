/*
 * Checks the records behind a battle: skill tables and their copies, battle attributes,
 * experience, and the script functions that supply the rules. The tables are given as small JSON
 * files, and the cases read them from both C++ and script. Many checks concern what is shared and
 * what is copied, because the tables live on between lookups and an edit to a shared record is
 * seen by the next reader. Clearing is the other theme, since it decides whether such edits
 * survive.
 */
#include "battle/records/skill_attributes.h"
#include "battle/records/skill_data.h"
#include "resources/manager.h"
#include "support/arena_test.h"

namespace {

class RecordsTest : public ArenaTest {
protected:
    // Each table exists in two places. The role table's builtin row has just an id and a name,
    // while the other one is filled in. Monster and home tables are the same in both.
    RecordsTest()
        : ArenaTest({{"assets/roleskill.json", kRoleTable},
                     {"assets/monsterskill.json", kMonsterTable},
                     {"assets/mainview_roleskill.json", kHomeTable},
                     {"builtin/scriptObject/roleskill.json",
                      R"({"kind": "SkillData", "skills": [{"id": 999999, "name": "role"}]})"},
                     {"builtin/scriptObject/monsterskill.json", kMonsterTable},
                     {"builtin/scriptObject/mainview_roleskill.json", kHomeTable}}) {}

    // Both event lists contain an event of type 3, with ids 1 and 2, so that a lookup by type
    // shows which one it finds. The wave table gives a copy something to leave empty.
    static constexpr const char* kRoleTable = R"({"kind": "SkillData", "skills": [
        {"id": 999999, "name": "role", "attackType": "Line", "effect": "fx/shell", "curveAnim": [[0, 0], [1, 2]],
         "attr": {"attack": 5, "bulletLayer": 11, "bulletWaveDic": {"0": {"dic": {"-15": 2}}}},
         "activeExcuteArea": true, "initEventList": [{"type": 3, "eventID": 1}],
         "excuteEventList": [{"type": 3, "eventID": 2, "buffModel": {"buffType": "Poison"}}]}]})";
    static constexpr const char* kMonsterTable =
        R"({"kind": "SkillData", "skills": [{"id": 1000000, "name": "monster"}]})";
    // Its row has the same id as the role's, so the name tells which table answered.
    static constexpr const char* kHomeTable =
        R"({"kind": "MainViewSkillData", "skills": [{"id": 999999, "name": "home"}]})";
};

TEST_F(RecordsTest, ASkillsCopyZeroesItsAttributesAndSharesOnlyWhatItShould) {
    // A copy starts with attack 0 and no waves but keeps its bullet layer. Effect, random bomb and
    // clone model are shared between copies, while rectangle and buff model are separate, so a
    // change to one copy's buff does not reach the other. The role lookup also finds a monster's
    // skill.
    Script(R"(
        local copy, other = SkillManager.GetRoleSkill(999999), SkillManager.GetRoleSkill(999999)
        assert(copy.attr.attack == 0 and copy.attr.bulletLayer == 11 and #copy.attr.bulletWaveDic == 0)
        assert(copy.effect == other.effect and copy.randomBomb == other.randomBomb and copy.rect ~= other.rect)
        local event, twin = copy:FindEvent(3), other:FindEvent(3)
        assert(event.eventID == 2 and event.buffModel.buffType == eBuffType.Poison and event.buffModel.name == "无名BUFF")
        assert(event.buffModel ~= twin.buffModel and event.cloneModel == twin.cloneModel)
        assert(SkillManager.GetRoleSkill(1000000) and not SkillManager.GetRoleSkill(12))
        assert(not SkillManager.GetPlayerSkill("icon")))");
    EXPECT_THAT(TakeErrors(), ElementsAre("id == 对应技能不存在12", "name == 对应技能不存在icon"));
    // The table's own row still has its wave, so emptying the copy did not empty the original.
    EXPECT_EQ(SkillData::GetSkill(999999)->attr->bulletWaveDic->At(0)->dic->At(-15), 2);
}

TEST_F(RecordsTest, TheHomeViewsTableTakesTheRolesPlaceUntilItIsCleared) {
    // The home table has no row with id 1. The lookup matters for its side effect, as it loads the
    // table that then stands in for the role's.
    MainViewSkillData::GetMainViewSkill(1);
    EXPECT_EQ(SkillData::GetSkill(999999)->name, "home");
    // One home row and one monster row. Passing false below leaves one.
    EXPECT_EQ(SkillData::GetAllSkills()->skills->Count(), 2);
    Script("SkillManager.ClearMainViewSkills()");
    EXPECT_EQ(SkillData::GetSkill(999999)->name, "role");
    EXPECT_EQ(SkillData::GetAllSkills(false)->skills->Count(), 1);
}

TEST_F(RecordsTest, WithoutBundlesClearingTheHomeViewsTableReadsItAfresh) {
    for (const bool bundles : {true, false}) {
        Service<Res::Manager::Variables>().abdown = bundles;
        // The edit goes into the cached row itself. Whether it is still there after the clearing
        // tells if the table was kept or read again.
        MainViewSkillData::GetMainViewSkill(999999)->name = "edited";
        Script("SkillManager.ClearMainViewSkills()");
        EXPECT_EQ(MainViewSkillData::GetMainViewSkill(999999)->name, bundles ? "edited" : "home");
        EXPECT_EQ(Logged("释放资源role  skilldata ..."), !bundles);
        // Clears once more so that the next pass, or the next reader, does not start with the
        // table that the check above has loaded.
        Script("SkillManager.ClearMainViewSkills()");
    }
}

TEST_F(RecordsTest, WithoutBundlesClearingTheSkillTablesReadsBothAfresh) {
    for (const bool bundles : {true, false}) {
        Service<Res::Manager::Variables>().abdown = bundles;
        SkillData::GetSkill(999999)->name = "edited";
        // Both tables are edited because the clearing has to cover the monsters' as well as the
        // roles'.
        SkillData::GetSkill(1000000)->name = "edited";
        SkillData::Clear();
        EXPECT_EQ(SkillData::GetSkill(999999)->name, bundles ? "edited" : "role");
        EXPECT_EQ(SkillData::GetSkill(1000000)->name, bundles ? "edited" : "monster");
        EXPECT_EQ(Logged("释放资源 skilldata ..."), !bundles);
        SkillData::Clear();
    }
}

TEST_F(RecordsTest, BattleDataFollowsItsRecordAndRotatesItsActiveSkills) {
    // Damage avoidance is capped, 0.9 becoming 0.75 in the designed record itself. Attack cannot
    // be read before there is an owner, whose factor it needs: 15 times 1.5 is 22.5, given as 22.
    // Rotation skips the inactive skill 2 and wraps round from 3 to 1, and an unknown id moves on
    // to the next active skill. With none active the current skill becomes empty and an error is
    // logged.
    Script(R"(
        local designed = DataStruct.BattleAttributes.New()
        designed.Hp, designed.attack, designed.damageAvoid = 500, 15, 0.9
        local data = DataStruct.PlayerBattleData.New(designed)
        assert(data.curHp == 500 and designed.damageAvoid == 0.75 and not pcall(function() return data.attack end))
        data.owner, hero.battleData, hero.attackFactor = hero, data, 1.5
        assert(hero.battleData == data and data.attack == 22 and data.name == "hero")

        for id = 1, 3 do
            local skill = Skill.New()
            skill.id, skill.active = id, id ~= 2
            data.mainSkills:Add(skill)
        end
        assert(data:SwitchToNextSkill().id == 3 and data:SwitchToNextSkill().id == 1 and data:SwitchSkillById(7).id == 3)
        for _, skill in data.mainSkills:Items() do skill.active = false end
        assert(data:SwitchToFirstSkill() == nil and data.curSkill == nil))");
    EXPECT_THAT(TakeErrors(), ElementsAre("没有激活的技能可用"));
}

TEST_F(RecordsTest, ExperienceCarriesOverAndIsKeptOnTheLastLevel) {
    // 30 and 250 make 280, of which 250 pay for the rise to level 3 and 30 remain. On that last
    // level the next 1000 are simply added, giving 1030. Setting the level to 2 does not hold, and
    // it reads 3 again with the experience unchanged.
    Script(R"(
        local data = hero.battleData
        data:AddExp(30, false); data:AddExp(250, false)
        assert(data.curLevel == 3 and data.exp == 30)
        data:AddExp(1000, false); data.curLevel = 2
        assert(data.curLevel == 3 and data.exp == 1030))");
    EXPECT_TRUE(Logged("增加经验：升级后exp- 280"));
}

TEST_F(RecordsTest, TheRulesGetTheirArgumentsInOrderAndAreKeptUntilDisposed) {
    // The call takes the bullet before the skill, but the rule receives the skill third and the
    // bullet fourth. Arguments left out arrive as defaults. A rule is looked up once and kept, so
    // setting it to nil has no effect until the kept ones are disposed of. After that a call fails
    // until a rule is assigned again.
    Script(R"(
        local got, bullet, skill = nil, Bullet.New(), Skill.New()
        local function Record(...) got = {...} end
        CoreBattleManager.OnHit, LuaSkillManager.AddHp = Record, Record
        SkillManager.LuaSkillManagerAddHp(nil, hero, 5)
        assert(got[2] == hero and got[3] == 5 and got[7] == false and got[8] == eBuffType.Default)
        SkillManager.OnHit(hero, nil, bullet, skill)
        assert(got[1] == hero and got[3] == skill and got[4] == bullet)

        CoreBattleManager.OnHit = nil
        SkillManager.OnHit(hero, hero)
        SkillManager.DisposeLua()
        assert(not pcall(SkillManager.OnHit, hero, hero))
        CoreBattleManager.OnHit = Record
        SkillManager.OnHit(hero, hero))");
}

TEST_F(RecordsTest, TheSkillListDrawersCountStopsAtZero) {
    EXPECT_THAT(SkillListAttribute(3).skillList, IsEmpty());
    // A negative count ends at zero, so asking for two afterwards gives two.
    SkillListAttribute::drawer().SetListCount(-5);
    SkillListAttribute::drawer().SetListCount(2);
    EXPECT_EQ(SkillListAttribute::drawer().ListCount(), 2);
}

}  // namespace
