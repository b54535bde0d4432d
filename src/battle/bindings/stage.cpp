#include "battle/bindings/bindings.h"
#include "battle/stage/level_data.h"
#include "battle/stage/map_manager.h"

namespace {

void BindLevels(Lua::State& lua) {
    lua.Class<CreatRoadBlockData>("CreatRoadBlockData")
        .Constructor<>()
        .Field("roadBlockID", &CreatRoadBlockData::roadBlockID)
        .Field("pos", &CreatRoadBlockData::pos)
        .Field("rotation", &CreatRoadBlockData::rotation);
    lua.Class<CreatRoadTrapDataExtParams>("CreatRoadTrapDataExtParams")
        .Constructor<>()
        .Field("key", &CreatRoadTrapDataExtParams::key)
        .Field("value", &CreatRoadTrapDataExtParams::value);
    lua.Class<CreatRoadTrapData>("CreatRoadTrapData")
        .Constructor<>()
        .Field("roadBlockID", &CreatRoadTrapData::roadBlockID)
        .Field("groupId", &CreatRoadTrapData::groupId)
        .Field("type", &CreatRoadTrapData::type)
        .Field("pos", &CreatRoadTrapData::pos)
        .Field("rotation", &CreatRoadTrapData::rotation)
        .Field("extParams", &CreatRoadTrapData::extParams);
    lua.Class<MonsterWave>("MonsterWave")
        .Constructor<>()
        .Field("wave", &MonsterWave::wave)
        .Field("monsterPos", &MonsterWave::monsterPos);
    lua.Class<LevelItem>("LevelItem")
        .Constructor<>()
        .Field("mapID", &LevelItem::mapID)
        .Field("mapType", &LevelItem::mapType)
        .Field("mapSize", &LevelItem::mapSize)
        .Field("creatMonsterData", &LevelItem::creatMonsterData)
        .Field("creatRoadBlockData", &LevelItem::creatRoadBlockData)
        .Field("creatRoadTrapData", &LevelItem::creatRoadTrapData)
        .Method("GetMonsterByWave", &LevelItem::GetMonsterByWave)
        .Method("GetRandomMonsterByWave", &LevelItem::GetRandomMonsterByWave)
        .Method("GetMonsterWaves", &LevelItem::GetMonsterWaves)
        .Method("GetRoadBlockData", &LevelItem::GetRoadBlockData)
        .Method("GetRoadTrapData", &LevelItem::GetRoadTrapData);
    lua.Class<LevelData, Asset>("LevelData")
        .Field("levels", &LevelData::levels)
        .Method("GetDataByID", &LevelData::GetDataByID);
}

void BindMapManager(Lua::State& lua) {
    lua.Namespace("MapManager")
        .Variable("stageObj", &MapManager::stageObj)
        .Variable("stageBB", &MapManager::stageBB)
        .Variable("chapter", &MapManager::chapter)
        .Variable("mapScaleInZ", &MapManager::mapScaleInZ)
        .Variable("mapSizeX", &MapManager::mapSizeX)
        .Variable("mapSizeY", &MapManager::mapSizeY)
        .Variable("mapCornersArr", &MapManager::mapCornersArr)
        .Function("GetBirthPos", MapManager::GetBirthPos)
        .Function("GetRandomPos", MapManager::GetRandomPos)
        .Function("GetMapSize", MapManager::GetMapSize)
        .Function("SetMapData", MapManager::SetMapData)
        .Function("InitConers", MapManager::InitConers)
        .Function("UpdateBB", MapManager::UpdateBB);
}

}  // namespace

void BindStage(Lua::State& lua) {
    BindLevels(lua);
    BindMapManager(lua);
}
