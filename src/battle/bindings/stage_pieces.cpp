/*
 * Gives scripts the pieces that a stage is put together from: map and block templates, light
 * presets, trap and coin components, and the static helpers for challenge mode, blood and scenes.
 * The templates answer the indices kept in level records, so a script reads a level first and then
 * looks up its map and blocks here. `BindStagePieces` runs the private helpers one after another
 * on the same Lua state.
 */
#include "battle/battle_util.h"
#include "battle/bindings/bindings.h"
#include "battle/stage/blood_manager.h"
#include "battle/stage/challenge_mode_data.h"
#include "battle/stage/coin.h"
#include "battle/stage/map_data.h"
#include "battle/stage/scene_data.h"
#include "battle/stage/triggers.h"
#include "engine/render/line_renderer.h"
#include "script/script_object_binding.h"

namespace {

// Two lookups are bound here. A level's `mapSize` leads through `MapData` to a map template, and a
// block's or trap's `roadBlockID` leads through `RoadBlockPool` to a block template.
void BindTemplates(Lua::State& lua) {
    // Bound without a constructor, so scripts meet these items through `MapData` and do not make
    // their own.
    lua.Class<MapItem>("MapItem")
        .Field("id", &MapItem::id)
        .Note("the `resID` of the chapters whose maps these are; -1 for the special maps")
        .Field("mapName", &MapItem::mapName)
        .Note("the name of the chapter asset that gave them")
        .Field("items", &MapItem::items)
        .Note("the map templates, by a level's `mapSize`");
    // `GetMap` is a method and needs the asset, while `GetChapterMapBlock` is a static function
    // and takes only the chapter. The latter's result can have gaps: if the maps place blocks 0
    // and 2 but not 1, the entry for block 1 is nil, so a script must not stop at the first nil.
    BindScriptObject<MapData>(lua)
        .Note("the maps of every chapter, gathered from the chapter assets")
        .Field("maps", &MapData::maps)
        .Note("the maps, by chapter")
        .Method("GetMap", &MapData::GetMap)
        .Note("resID, size", "the map template of index `size` of the chapters of `resID`, or nil")
        .Function("GetChapterMapBlock", MapData::GetChapterMapBlock)
        .Note("chapter", "the chapter's block templates, nil where no map of its stages places that block");
    // `GetRoadBlock` counts from 0, so a `roadBlockID` can be passed as it is, without adding 1
    // for Lua.
    lua.Class<RoadBlockPoolData>("RoadBlockPoolData")
        .Constructor<>()
        .Note("an empty list of blocks")
        .Field("chapter", &RoadBlockPoolData::chapter)
        .Note("the chapter")
        .Field("value", &RoadBlockPoolData::value)
        .Note("its block templates, by `roadBlockID`")
        .Method("GetRoadBlock", &RoadBlockPoolData::GetRoadBlock)
        .Note("index", "the block template at `index`, from 0, or nil");
    // A block is found in two steps, first the chapter's list and then the index in it. Either
    // step can give nil, so a script has to test both results.
    BindScriptObject<RoadBlockPool>(lua)
        .Note("the block templates of every chapter")
        .Field("rpData", &RoadBlockPool::rpData)
        .Note("one list for each chapter")
        .Method("GetRoadBlockByChapter", &RoadBlockPool::GetRoadBlockByChapter)
        .Note("chapter", "the blocks of `chapter`, or nil");
}

// A preset is found by the pair of chapter and time of day, so one chapter can have a different
// light for each `TimeEnum` value.
void BindLightPresets(Lua::State& lua) {
    lua.Enum<TimeEnum>("TimeEnum");
    // `lightForword` is a direction, not a position or a set of angles.
    lua.Class<SceneItem>("SceneItem")
        .Constructor<>()
        .Note("an empty preset")
        .Field("id", &SceneItem::id)
        .Note("the chapter whose light it is")
        .Field("time", &SceneItem::time)
        .Note("the time of day, a `TimeEnum`")
        .Field("lightColor", &SceneItem::lightColor)
        .Note("the light's colour")
        .Field("lightForword", &SceneItem::lightForword)
        .Note("the way that the light shines")
        .Field("lightIntensity", &SceneItem::lightIntensity)
        .Note("the light's strength");
    // `Get` makes up a preset where the asset has none, so a chapter without its own light still
    // gets one. A script that needs to know whether a preset exists must look in `datas`.
    BindScriptObject<SceneData>(lua)
        .Note("the light presets")
        .Field("datas", &SceneData::datas)
        .Note("the presets, by chapter and time of day")
        .Method("Get", &SceneData::Get)
        .Note("id, time",
              "the preset of chapter `id` at `time`, made from the usual light of that time when there "
              "is none");
}

// Both classes name `Component` as their base and have no constructor here, so a script gets them
// from an object that carries them.
void BindComponents(Lua::State& lua) {
    // The handler receives `self` as its first argument, so a Lua method can be passed directly,
    // without a closure around it. Entering and leaving have separate handlers, and setting one
    // does not set the other.
    lua.Class<TrapTriggerObject, Component>("TrapTriggerObject")
        .Method("AddTriggerEnterListener", &TrapTriggerObject::AddTriggerEnterListener)
        .Note("self, handler",
              "calls `handler(self, collider)` when a collider enters the trap; one handler, which a second call "
              "replaces")
        .Method("AddTriggerExitListener", &TrapTriggerObject::AddTriggerExitListener)
        .Note("self, handler",
              "calls `handler(self, collider)` when a collider leaves the trap; one handler, which a second call "
              "replaces");
    // Exposes fields alone, with no method of the coin's own for scripts to call.
    lua.Class<CoinInstancingScript, Component>("CoinInstancingScript")
        .Field("angle_offset", &CoinInstancingScript::angle_offset)
        .Field("enabled_update", &CoinInstancingScript::enabled_update)
        .Field("mesh_renderer", &CoinInstancingScript::mesh_renderer)
        .Field("trail_renderer", &CoinInstancingScript::trail_renderer);
}

// These are statics, one copy for the whole program. Binding them sets no value, so whatever was
// last written stays until something writes again.
void BindChallengeMode(Lua::State& lua) {
    lua.Namespace("ChallengeModeData")
        .Variable("CurrentTaskNum", &ChallengeModeData::CurrentTaskNum)
        .Variable("KillNum", &ChallengeModeData::KillNum)
        .Variable("RecordKillWaves", &ChallengeModeData::RecordKillWaves)
        .Variable("BattleKillWaves", &ChallengeModeData::BattleKillWaves)
        .Variable("TotalBattleTime", &ChallengeModeData::TotalBattleTime)
        .Variable("BattleTime", &ChallengeModeData::BattleTime)
        .Variable("BattleKillSum", &ChallengeModeData::BattleKillSum);
}

// `fragShader` goes through a getter function, while the two limits are bound as variables.
void BindBlood(Lua::State& lua) {
    // `Clear` is also what `GlobalManager::SetInBattle(false)` runs, so a script need not call it
    // again after ending a battle that way.
    lua.Namespace("BloodManager")
        .Variable("maxQuadCount", &BloodManager::maxQuadCount)
        .Variable("maxBloodNum", &BloodManager::maxBloodNum)
        .StaticGetter("fragShader", BloodManager::fragShader)
        .Function("AddBloodBlock", BloodManager::AddBloodBlock)
        .Function("GetWaters", BloodManager::GetWaters)
        .Function("GetBlock", BloodManager::GetBlock)
        .Function("ShowBlood", BloodManager::ShowBlood)
        .Function("CreateBone", BloodManager::CreateBone)
        .Function("ClearBlood", BloodManager::ClearBlood)
        .Function("Clear", BloodManager::Clear);
}

// Bound as plain functions of a namespace, so scripts call them with a dot. A colon would pass the
// `Util` table itself as an extra first argument.
void BindToolbox(Lua::State& lua) {
    lua.Namespace("Util")
        .Function("ChangeScene", Util::ChangeScene)
        .Function("BrokenMesh", Util::BrokenMesh)
        .Function("BrokenMeshes", Util::BrokenMeshes)
        .Function("UpdateBattleBloodUI", Util::UpdateBattleBloodUI)
        .Function("GetMonsterObj", Util::GetMonsterObj)
        .Function("GetMonstersByChapter", Util::GetMonstersByChapter)
        .Function("OpenEndlessView", Util::OpenEndlessView);
}

}  // namespace

// The last step of `BindBattle`. A new group of stage bindings needs its own call here, or scripts
// will not see it.
void BindStagePieces(Lua::State& lua) {
    BindTemplates(lua);
    BindLightPresets(lua);
    BindComponents(lua);
    BindChallengeMode(lua);
    BindBlood(lua);
    BindToolbox(lua);
}
