/*
 * Describes the stored fields of a stage's layout and answers the scripts' lookups in it.
 * LevelData finds a level by its map id, and the level then gives its monster waves, road blocks
 * and traps. Lookups return the first match in stored order, so a later record with the same
 * number is never reached.
 */
#include "battle/stage/level_data.h"

#include "battle/stage/stored_lists.h"
#include "engine/base/log.h"

void CreatRoadBlockData::Describe(Description<CreatRoadBlockData>& d) {
    d.Field("roadBlockID", &CreatRoadBlockData::roadBlockID)
        .Field("pos", &CreatRoadBlockData::pos)
        .Field("rotation", &CreatRoadBlockData::rotation);
}

void CreatRoadTrapDataExtParams::Describe(Description<CreatRoadTrapDataExtParams>& d) {
    d.Field("key", &CreatRoadTrapDataExtParams::key).Field("value", &CreatRoadTrapDataExtParams::value);
}

void CreatRoadTrapData::Describe(Description<CreatRoadTrapData>& d) {
    d.Field("roadBlockID", &CreatRoadTrapData::roadBlockID)
        .Field("groupId", &CreatRoadTrapData::groupId)
        .Field("type", &CreatRoadTrapData::type)
        .Field("pos", &CreatRoadTrapData::pos)
        .Field("rotation", &CreatRoadTrapData::rotation)
        .Field("extParams", &CreatRoadTrapData::extParams);
}

void MonsterWave::Describe(Description<MonsterWave>& d) {
    d.Field("wave", &MonsterWave::wave).Field("monsterPos", &MonsterWave::monsterPos);
}

void LevelItem::Describe(Description<LevelItem>& d) {
    d.Field("mapID", &LevelItem::mapID)
        .Field("mapType", &LevelItem::mapType)
        .Field("mapSize", &LevelItem::mapSize)
        .Field("creatMonsterData", &LevelItem::creatMonsterData)
        .Field("creatRoadBlockData", &LevelItem::creatRoadBlockData)
        .Field("creatRoadTrapData", &LevelItem::creatRoadTrapData);
}

void LevelData::Describe(Description<LevelData>& d) { d.Field("levels", &LevelData::levels); }

Ref<MonsterWave> LevelItem::GetMonsterByWave(int index) {
    return FirstWith(creatMonsterData, &MonsterWave::wave, index);
}

// Nothing is drawn at random: the same index gives the same record while the list is unchanged.
Ref<MonsterWave> LevelItem::GetRandomMonsterByWave(int index) {
    if (!creatMonsterData) Log::Error("没有配置怪物的生成点，请检查levelData的关卡配置");
    // This must come before GetMonsterWaves, which dereferences the list, and before At(0), which
    // needs a record.
    if (ItemsOf(creatMonsterData).empty()) return nullptr;
    // With three records numbered 1, 2 and 3, index 2 finds wave 2. Index 3 is not below the
    // count, so wave 0 is sought, not found, and the first record is returned.
    const Ref<MonsterWave> wanted = GetMonsterByWave(index < GetMonsterWaves() ? index : 0);
    return wanted ? wanted : creatMonsterData->At(0);
}

// The vector is new but refers to the level's own records, so a change to a record reaches the
// level.
std::vector<Ref<CreatRoadBlockData>> LevelItem::GetRoadBlockData() { return ItemsOf(creatRoadBlockData); }

std::vector<Ref<CreatRoadTrapData>> LevelItem::GetRoadTrapData() { return ItemsOf(creatRoadTrapData); }

Ref<LevelItem> LevelData::GetDataByID(int index) { return FirstWith(levels, &LevelItem::mapID, index); }
