/*
 * Gives scripts the records that describe a level and the shared state of the map being played. On
 * the data side, a level asset holds levels, and a level holds its waves, blocks and traps. On the
 * control side, `MapManager` is bound as a namespace of statics, so scripts work on one common
 * stage and not on an object of their own. `BindStage` is the entry point, and the two helpers are
 * private to this unit.
 */
#include "battle/bindings/bindings.h"
#include "battle/stage/level_data.h"
#include "battle/stage/map_manager.h"

namespace {

// Goes from the parts to the whole: blocks and traps, then waves, then the level that holds them,
// then the asset. The quoted names are what scripts see, so renaming a C++ member leaves scripts
// working as long as its string stays the same.
void BindLevels(Lua::State& lua) {
    // The constructor takes no arguments, so a script makes the record first and fills in the
    // fields afterwards.
    lua.Class<CreatRoadBlockData>("CreatRoadBlockData")
        .Constructor<>()
        .Note("a block record at the origin")
        .Field("roadBlockID", &CreatRoadBlockData::roadBlockID)
        .Note("the block: its place in the chapter's list of blocks")
        .Field("pos", &CreatRoadBlockData::pos)
        .Note("where it stands")
        .Field("rotation", &CreatRoadBlockData::rotation)
        .Note("its Euler angles");
    // The value is held as text, so a script that has a number to store must write it as text, and
    // a reader must convert it back.
    lua.Class<CreatRoadTrapDataExtParams>("CreatRoadTrapDataExtParams")
        .Constructor<>()
        .Note("an empty setting")
        .Field("key", &CreatRoadTrapDataExtParams::key)
        .Note("the setting's name")
        .Field("value", &CreatRoadTrapDataExtParams::value)
        .Note("its value, as text");
    // Has the block record's three fields and adds `groupId`, `type` and `extParams`. Its
    // `roadBlockID` points into the same list as a block's does.
    lua.Class<CreatRoadTrapData>("CreatRoadTrapData")
        .Constructor<>()
        .Note("a trap record at the origin")
        .Field("roadBlockID", &CreatRoadTrapData::roadBlockID)
        .Note("the trap: its place in the chapter's list of blocks")
        .Field("groupId", &CreatRoadTrapData::groupId)
        .Note("the rules' own")
        .Field("type", &CreatRoadTrapData::type)
        .Note("the rules' own")
        .Field("pos", &CreatRoadTrapData::pos)
        .Note("where it stands")
        .Field("rotation", &CreatRoadTrapData::rotation)
        .Note("its Euler angles")
        .Field("extParams", &CreatRoadTrapData::extParams)
        .Note("the rules' own settings");
    // Waves count from 0, unlike the usual Lua array. The list of points also carries the size of
    // the wave: five points stand for five monsters.
    lua.Class<MonsterWave>("MonsterWave")
        .Constructor<>()
        .Note("a wave with no spawn points")
        .Field("wave", &MonsterWave::wave)
        .Note("its number, from 0")
        .Field("monsterPos", &MonsterWave::monsterPos)
        .Note("the spawn points, one for each monster of the wave, in order");
    // The two wave lookups differ when the number is missing. In a level with waves 0 to 2, asking
    // for wave 5 gives nil from `GetMonsterByWave` but the first wave from
    // `GetRandomMonsterByWave`. `mapSize` is an index into the chapter's templates, not a measure.
    lua.Class<LevelItem>("LevelItem")
        .Constructor<>()
        .Note("an empty level")
        .Field("mapID", &LevelItem::mapID)
        .Note("the id by which a stage's `map` names it")
        .Field("mapType", &LevelItem::mapType)
        .Note("the rules' own")
        .Field("mapSize", &LevelItem::mapSize)
        .Note("which of the chapter's map templates it uses, from 0")
        .Field("creatMonsterData", &LevelItem::creatMonsterData)
        .Note("its waves")
        .Field("creatRoadBlockData", &LevelItem::creatRoadBlockData)
        .Note("its blocks")
        .Field("creatRoadTrapData", &LevelItem::creatRoadTrapData)
        .Note("its traps")
        .Method("GetMonsterByWave", &LevelItem::GetMonsterByWave)
        .Note("wave", "the wave of number `wave`, or nil")
        .Method("GetRandomMonsterByWave", &LevelItem::GetRandomMonsterByWave)
        .Note("wave", "the wave of number `wave`, or the first wave when there is none of that number")
        .Method("GetMonsterWaves", &LevelItem::GetMonsterWaves)
        .Note("how many waves it has")
        .Method("GetRoadBlockData", &LevelItem::GetRoadBlockData)
        .Note("an array of its blocks")
        .Method("GetRoadTrapData", &LevelItem::GetRoadTrapData)
        .Note("an array of its traps");
    // No constructor is bound here, so scripts work with a level asset that they are given. A
    // lookup of an unknown `mapID` gives nil, which the caller has to test.
    lua.Class<LevelData, Asset>("LevelData")
        .Field("levels", &LevelData::levels)
        .Note("the levels")
        .Method("GetDataByID", &LevelData::GetDataByID)
        .Note("mapID", "the level of `mapID`, or nil");
}

// The functions lean on the variables, so the order of calls matters: `stageObj` must be set
// before `GetBirthPos`, and the map sizes before `GetRandomPos`, `GetMapSize` or `SetMapData`.
void BindMapManager(Lua::State& lua) {
    // Scripts call these with a dot, since there is no object to pass. With a width of 12, a depth
    // of 30 and a factor of 1, `GetMapSize` gives (12, 0, 30). `SetMapData` adds to the list it
    // gets, so a list used before keeps its old points. `UpdateBB` uses up the child "BB", so it
    // is meant for one call on a freshly made map.
    lua.Namespace("MapManager")
        .Variable("stageObj", &MapManager::stageObj)
        .Note("the stage's object; its child \"StartPos\" is the birth point")
        .Variable("stageBB", &MapManager::stageBB)
        .Note("the stage's bounds, from `UpdateBB`; with a size of zero the camera follows the hero freely")
        .Variable("chapter", &MapManager::chapter)
        .Note("the chapter being played (1); in chapter 0 the hero cannot die")
        .Variable("mapScaleInZ", &MapManager::mapScaleInZ)
        .Note("the depth's factor in `GetMapSize` (1)")
        .Variable("mapSizeX", &MapManager::mapSizeX)
        .Note("the stage's width in units; roles are kept within it")
        .Variable("mapSizeY", &MapManager::mapSizeY)
        .Note("the stage's depth in units, along z")
        .Variable("mapCornersArr", &MapManager::mapCornersArr)
        .Note("the four corner markers that `InitConers` made")
        .Function("GetBirthPos", MapManager::GetBirthPos)
        .Note("where the hero starts: the z of `stageObj`'s child \"StartPos\", on the centre line")
        .Function("GetRandomPos", MapManager::GetRandomPos)
        .Note("a random point of the stage's rectangle, on the ground")
        .Function("GetMapSize", MapManager::GetMapSize)
        .Note("the stage's size: `mapSizeX`, 0 and `mapSizeY` times `mapScaleInZ`")
        .Function("SetMapData", MapManager::SetMapData)
        .Note("cells",
              "adds to `cells` a point 10 above the centre of each cell of the stage that holds a block, by rows from "
              "the far end")
        .Function("InitConers", MapManager::InitConers)
        .Note("width, depth", "makes four hidden corner markers of a `width` by `depth` stage")
        .Function("UpdateBB", MapManager::UpdateBB)
        .Note("name",
              "takes `stageBB` from the box of the child \"BB\" of the object \"map\", and destroys that child; `name` "
              "names the map in the errors");
}

}  // namespace

// `BindBattle` calls this just before `BindStagePieces`, which binds the templates that the
// indices in these records point to.
void BindStage(Lua::State& lua) {
    BindLevels(lua);
    BindMapManager(lua);
}
