/*
 * Covers the pieces a stage is assembled from: chapter assets, light presets, trigger boxes and
 * the main light. The chapter tests supply JSON assets and query the merged result from Lua, where
 * caches keep the old selection until they are reset. The trigger tests walk the hero into a box
 * and back out, and compare what was heard as one string, so both the events and their order
 * count.
 */
#include "battle/hooks.h"
#include "battle/stage/triggers.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "support/arena_test.h"

namespace {

class Chapters : public GameTest {
protected:
    // The set has gaps on purpose: there is no chapter 2, chapterX has no number, and chapters 1
    // and 3 share resID 7, so a lookup by resID depends on which chapters are loaded.
    Chapters() {
        std::map<std::string, std::string> files = {
            {"assets/chapter/chapter0.json", R"({"kind": "ChapterDataSplit", "resID": "0", "specialmaps": ["shop"]})"},
            {"assets/chapter/chapter1.json", R"({"kind": "ChapterDataSplit", "resID": "7", "monsters": ["slime"],
                                                 "maps": ["field"], "blocks": ["rock", "log"]})"},
            {"assets/chapter/chapter3.json",
             R"({"kind": "ChapterDataSplit", "resID": "7", "monsters": ["bat"], "maps": ["cave"]})"},
            {"assets/chapter/chapterX.json", R"({"kind": "ChapterDataSplit", "resID": "none"})"},
            {"assets/mapObj/sceneData.json", R"({"kind": "SceneData", "datas": [{"id": 1, "time": "night"}]})"},
            {"assets/mapObj/levelData.json",
             R"({"kind": "LevelData", "levels": [{"mapID": 4, "creatRoadBlockData": [{"roadBlockID": 1}]}]})"},
        };
        // The chapters refer to objects by bare name, so each name needs a template under assets/.
        for (const char* name : {"shop", "slime", "field", "rock", "log", "bat", "cave"}) {
            files[fmt::format("assets/{}.json", name)] = fmt::format(R"({{"name": "{}"}})", name);
        }
        Supply(files);
    }
};

TEST_F(Chapters, AreMergedUntilOneIsSelectedAndTheCachesAreReset) {
    // With no chapter selected, shop, field and cave are merged. Indexes count from 0: block 1 is
    // log, the second entry. An index past the end gives nil, but a negative map index raises an
    // error. Selecting chapter 3 changes nothing by itself: slime is still found until
    // ClearAllPool drops the caches, after which map 0 of resID 7 is cave instead of field.
    Script(R"(
        local maps = MapData.Instance
        assert(#maps.maps == 3 and maps:GetMap(-1, 0).name == "shop" and maps:GetMap(7, 0).name == "field")
        assert(not maps:GetMap(7, 1) and not maps:GetMap(8, 0) and not pcall(maps.GetMap, maps, 7, -1))
        assert(Util.GetMonsterObj("bat").name == "bat" and #Util.GetMonstersByChapter(1) == 1)
        local blocks = RoadBlockPool.Instance:GetRoadBlockByChapter(1)
        assert(blocks:GetRoadBlock(1).name == "log" and not blocks:GetRoadBlock(2) and not blocks:GetRoadBlock(-1))
        assert(not RoadBlockPool.Instance:GetRoadBlockByChapter(2))

        GlobalManager.selectChapter = 3
        assert(Util.GetMonsterObj("slime"))
        Util.ClearAllPool()
        assert(not Util.GetMonsterObj("slime") and MapData.Instance:GetMap(7, 0).name == "cave"))");
}

TEST_F(Chapters, OnlyTheRoadBlocksThatAStageUsesAreListed) {
    // The stage rows answer a column they lack with an empty table or 0, so only id and map need
    // values. Stage 101 belongs to chapter 1, and its map 4 uses roadBlockID 1. The result keeps
    // its place: slot 2 holds log, and slot 1 stays nil because rock is unused.
    Script(R"(
        local function Stage(id, map)
            return setmetatable({id = id, map = map}, {__index = function(_, column)
                return (column:find("_%d") or column == "probability") and {} or 0
            end})
        end
        Configs = {stage = {Stage(101, {4}), Stage(301, {9})}}
        local used = MapData.GetChapterMapBlock(1)
        assert(#used == 2 and used[1] == nil and used[2].name == "log"))");
    EXPECT_THAT(ScriptError("MapData.GetChapterMapBlock(2)"), HasSubstr("no road blocks"));
    // Stage 301 uses map 9, and levelData has a record for map 4 only.
    EXPECT_THAT(ScriptError("MapData.GetChapterMapBlock(3)"), HasSubstr("no level record"));
}

TEST_F(Chapters, AMissingLightPresetIsMadeOnce) {
    // The second Get must return the very object the first one made. Were a new preset made at
    // each call, the list would grow past 2: the night preset of id 1 from the asset and the one
    // added for id 5.
    Script(R"(
        local presets = SceneData.Instance
        local night = presets:Get(5, TimeEnum.night)
        assert(night.lightIntensity == 10 and night.lightColor == Color(0.8, 0.8, 1, 1))
        assert(presets:Get(5, TimeEnum.night) == night and presets:Get(1, TimeEnum.night) == presets.datas[1])
        assert(#presets.datas == 2))");
}

class StagePieces : public ArenaTest {
protected:
    Handle<SceneObject> AddTrigger(const std::string& name) {
        const Handle<SceneObject> box = AddBox("Trap", {5, 1, 5}, kOne);
        box->name = name;
        box->Get<Collider>()->SetTrigger(true);
        return box;
    }

    /// The hero steps into the trigger and out again.
    void Visit() {
        // Ending at the origin leaves the hero outside the box, so the next visit enters it
        // afresh.
        for (const Vec3 place : {Vec3(5, 0, 5), kZero}) {
            hero->transform()->SetPosition(place);
            Step(2);
        }
    }
};

TEST_F(StagePieces, NamedCollidersRaiseTheirEvents) {
    hero->sceneObject()->Add<RoleTrigger>();
    AddEnemy({-5, 0, 9});
    // The hook writes into the same list as the events, which shows that the numbers are cleared
    // before intoNextStage is raised.
    Service<BattleHooks>().clearDamageNumbers = [this] { Script("Heard[#Heard + 1] = 'numbers'"); };
    // Arguments that an event does not pass arrive as nil and are cut from the text: "npcTalk nil
    // nil" becomes "npcTalk".
    Script(R"(
        for _, slot in ipairs{"npcTalk", "intoNextStage", "OnStageInitPlayerInfo", "triggerEventBox", "triggerRoleEventBox"} do
            EventCenter[slot]:Add(function(a, b) Heard[#Heard + 1] = ("%s %s %s"):format(slot, a, b):gsub(" nil", "") end)
        end)");
    // The NPC box is heard on entering only, while the event boxes report true on entering and
    // false on leaving. "gateopen 1" must raise nothing, unlike "GateOpen".
    const std::pair<const char*, const char*> cases[] = {
        {"NPC", "npcTalk"},
        {"GodEventBox", "triggerEventBox GodEventBox true, triggerEventBox GodEventBox false"},
        {"experienceRoleBox",
         "triggerRoleEventBox experienceRoleBox true, triggerRoleEventBox experienceRoleBox false"},
        {"gateopen 1", ""},
        {"GateOpen", "numbers, intoNextStage -1, OnStageInitPlayerInfo"},
    };
    for (const auto& [name, heard] : cases) {
        Script("Heard = {}");
        const Handle<SceneObject> box = AddTrigger(name);
        Visit();
        // The next box goes to the same place, so this one must not remain to be heard again.
        box->Destroy();
        EXPECT_EQ(Script<std::string>("return table.concat(Heard, ', ')"), heard);
    }
    EXPECT_TRUE(roster->enemys->Empty());
}

TEST_F(StagePieces, ATrapKeepsItsFirstListeners) {
    lua().globals().Set("trap", AddTrigger("spikes")->Add<TrapTriggerObject>());
    // The second exit listener is refused because the first holds the place. The nil enter
    // listener is refused with an error and takes no place, so a real one can still be added after
    // the first visit.
    Script(R"(
        Log = {}
        function Note(word) return function(self, other) self[#self + 1] = word .. other.sceneObject.name end end
        trap:AddTriggerExitListener(Log, Note("out "))
        trap:AddTriggerExitListener(Log, Note("again "))
        trap:AddTriggerEnterListener(Log, nil))");
    EXPECT_THAT(TakeErrors(), ElementsAre("参数错误，请检查参数"));
    EXPECT_TRUE(Logged("已添加监听，请勿重复添加！"));
    Visit();
    Script("trap:AddTriggerEnterListener(Log, Note('in '))");
    Visit();
    EXPECT_EQ(Script<std::string>("return table.concat(Log, ', ')"), "out hero, in hero, out hero");
}

TEST_F(StagePieces, TheLightFollowsTheBattle) {
    const Handle<Light> light = SceneObject::New("MainLight")->Add<Light>();
    GlobalManager::SetInBattle(false);
    EXPECT_FALSE(light->enabled());
    // No step runs in between: the light has to switch within the call itself.
    GlobalManager::SetInBattle(true);
    EXPECT_TRUE(light->enabled());
}

}  // namespace
