/*
 * Checks the level records that scripts read and the map geometry taken from the scene. The
 * records come from a small JSON asset supplied by the fixture, while blocks and bounds are read
 * from box colliders placed by the tests. Errors that a test provokes are compared in the order in
 * which they were logged.
 */
#include "battle/stage/map_manager.h"
#include "engine/scene/templates.h"
#include "support/arena_test.h"

namespace {

class StageDataTest : public ArenaTest {
protected:
    StageDataTest()
        : ArenaTest({{"assets/mapObj/levelData.json", R"({"kind": "LevelData", "levels": [
              {"mapID": 1, "creatMonsterData": [{"wave": 1}, {"wave": 0, "monsterPos": [[1, 0, 2]]}, {"wave": 5}],
               "creatRoadBlockData": [{"roadBlockID": 1}]},
              {"mapID": 2}, {"mapID": 3, "creatRoadBlockData": [{"roadBlockID": 2}]}]})"}}) {}
};

TEST_F(StageDataTest, AWaveBeyondTheCountIsWaveZeroAndAnUnknownOneTheFirst) {
    // Level 1 has three wave records. Wave 5 exceeds that count and yields the wave 0 record; wave
    // 2 does not exceed it but has no record, so the first one is returned.
    Script(R"(
        local levels = Res.Manager.Load("mapObj/levelData", "dataasset")
        local level, empty = levels:GetDataByID(1), levels:GetDataByID(2)
        assert(level:GetRandomMonsterByWave(5).monsterPos[1] == Vec3(1, 0, 2))
        assert(level:GetRandomMonsterByWave(2).wave == 1 and level:GetMonsterByWave(2) == nil)
        assert(empty:GetRandomMonsterByWave(0) == nil and #empty:GetRoadBlockData() == 0)
        empty.creatMonsterData = nil
        assert(empty:GetRandomMonsterByWave(0) == nil and empty:GetMonsterWaves() == 0))");
    EXPECT_THAT(TakeErrors(), ElementsAre("没有配置怪物的生成点，请检查levelData的关卡配置"));
}

TEST_F(StageDataTest, BlocksAreProbedRowByRowAndCornersAreWholeNumbers) {
    Script("MapManager.mapSizeX, MapManager.mapSizeY = 4, 2");
    AddBox("Block", {-1.5f, 1, -0.5f}, Vec3(0.9f));
    AddBox("Block", {0.5f, 1, 0.5f}, Vec3(0.9f));
    AddBox("Water", {1.5f, 1, 0.5f}, Vec3(0.9f));
    const ListRef<Vec3> cells = MakeList<Vec3>();
    MapManager::SetMapData(cells);
    // The block at z 0.5 is listed before the one at z -0.5, and the Water box is not listed.
    EXPECT_THAT(cells->items, ElementsAre(Vec3(0.5f, 10, 0.5f), Vec3(-1.5f, 10, -0.5f)));
    // Half of 7 is 3.5, which is cut to 3.
    Script("MapManager.InitConers(7, 4); assert(MapManager.mapCornersArr[3].position == Vec3(-3, 0, -2))");
}

TEST_F(StageDataTest, TheBoundsComeFromTheMapsBoxWithYAndZExchanged) {
    Script("MapManager.UpdateBB('cave')");
    Instantiate(Template(R"({"name": "map", "children": [
        {"name": "BB", "components": [{"kind": "BoxCollider", "center": [0, 0, 3], "size": [40, 2, 60]}]}]})"));
    Script("MapManager.UpdateBB('cave'); assert(MapManager.stageBB.size == Vec3(40, 60, 2))");
    // One step after the bounds were read, the map is still found but its BB is not, so the bounds
    // drop to zero.
    Step();
    Script("MapManager.UpdateBB('cave'); assert(MapManager.stageBB.size == Vec3(0, 0, 0))");
    EXPECT_THAT(TakeErrors(), ElementsAre("为找到 map 地图对象", "地图：cave 中，没有找到 BB 对象"));
}

}  // namespace
