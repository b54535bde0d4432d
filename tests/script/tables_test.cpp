/*
 * Checks how Lua tables under `Configs` become typed rows, and when they are converted again. A
 * test sets the tables from a script, reads them through the accessors and compares the rows and
 * the logged errors.
 */
#include "resources/manager.h"
#include "script/tables/configs.h"
#include "support/game_test.h"

namespace {

using TablesTest = GameTest;

TEST_F(TablesTest, ColumnsAreConvertedThroughTheirTextAndFailOneByOne) {
    // The row's string key "7" becomes the number 7. A fraction and 2^31 don't fit an int, so
    // `type` and `atk` become 0; one bad item loses the whole `restore_hp` list; `push` is absent.
    // Each of the four is logged and the other columns are still filled.
    Script(R"(Configs = {monster = {["7"] = {
        id = "7", name = 3, type = 2.5, ai = "walk", skill_id = {1, "2"}, atk = 2^31, hp = -4, restore_hp = {1, "x"},
        drop = {}, model = "m", size = 1, blood_color = 0xFFFFFFFF}},
        challengeDifficulty = {{waves = 1, HP_coefficient = 1.25, ATK_coefficient = "2"}}})");
    const Ref<Configs::monsterItem> row = Configs::monster()->At(7);
    EXPECT_EQ(std::tuple(row->id, row->name, row->type, row->atk, row->hp, row->blood_color),
              std::tuple(7, "3", 0, 0, -4, 0xFFFFFFFF));
    EXPECT_THAT(row->skill_id->items, ElementsAre(1, 2));
    EXPECT_TRUE(row->drop->Empty());
    EXPECT_FALSE(row->restore_hp);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("config有错误:7-monster-type:table: "), HasSubstr("-atk:"),
                                          HasSubstr("-restore_hp:"), HasSubstr("-push:")));
    EXPECT_EQ(Configs::challengeDifficulty()->At(1)->HP_coefficient, 1.25f);
}

TEST_F(TablesTest, ATableIsConvertedOnceBetweenUnloadsEvenWhenThatFailed) {
    // The failure is remembered: setting `Configs` afterwards still gives an empty table until
    // `UnLoadSetting`.
    EXPECT_THROW(Configs::level_battle(), Error);
    Script("Configs = {level_battle = {{level_id = 1, battle_exp = 10}}, matchStage = {{id = 1}, key = {id = 2}}}");
    EXPECT_EQ(Configs::level_battle()->Count(), 0);

    Res::Manager::UnLoadSetting();
    const Ref<Configs::level_battleItem> held = Configs::level_battle()->At(1);
    Script("Configs.level_battle[1].battle_exp = 20");
    // A change in Lua isn't seen before the next unload. Rows that are still held keep their old
    // values, here 10 against 20.
    EXPECT_EQ(Configs::level_battle()->At(1), held);
    Res::Manager::UnLoadSetting();
    EXPECT_EQ(Configs::level_battle()->At(1)->battle_exp, 20);
    EXPECT_EQ(held->battle_exp, 10);

    // "key" is no number, so the conversion raises, but the row converted before it stays. A table
    // that is absent from `Configs` is only logged, once for both reads.
    EXPECT_THROW(Configs::matchStage(), Error);
    EXPECT_EQ(Configs::matchStage()->Count(), 1);
    EXPECT_EQ(Configs::whiteList()->Count() + Configs::whiteList()->Count(), 0);
    EXPECT_THAT(TakeErrors(), ElementsAre("没有找到数据表:whiteList"));
}

}  // namespace
