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

void BindTemplates(Lua::State& lua) {
    lua.Class<MapItem>("MapItem")
        .Field("id", &MapItem::id)
        .Field("mapName", &MapItem::mapName)
        .Field("items", &MapItem::items);
    BindScriptObject<MapData>(lua)
        .Field("maps", &MapData::maps)
        .Method("GetMap", &MapData::GetMap)
        .Function("GetChapterMapBlock", MapData::GetChapterMapBlock);
    lua.Class<RoadBlockPoolData>("RoadBlockPoolData")
        .Constructor<>()
        .Field("chapter", &RoadBlockPoolData::chapter)
        .Field("value", &RoadBlockPoolData::value)
        .Method("GetRoadBlock", &RoadBlockPoolData::GetRoadBlock);
    BindScriptObject<RoadBlockPool>(lua)
        .Field("rpData", &RoadBlockPool::rpData)
        .Method("GetRoadBlockByChapter", &RoadBlockPool::GetRoadBlockByChapter);
}

void BindLightPresets(Lua::State& lua) {
    lua.Enum<TimeEnum>("TimeEnum");
    lua.Class<SceneItem>("SceneItem")
        .Constructor<>()
        .Field("id", &SceneItem::id)
        .Field("time", &SceneItem::time)
        .Field("lightColor", &SceneItem::lightColor)
        .Field("lightForword", &SceneItem::lightForword)
        .Field("lightIntensity", &SceneItem::lightIntensity);
    BindScriptObject<SceneData>(lua).Field("datas", &SceneData::datas).Method("Get", &SceneData::Get);
}

void BindComponents(Lua::State& lua) {
    lua.Class<TrapTriggerObject, Component>("TrapTriggerObject")
        .Method("AddTriggerEnterListener", &TrapTriggerObject::AddTriggerEnterListener)
        .Method("AddTriggerExitListener", &TrapTriggerObject::AddTriggerExitListener);
    lua.Class<CoinInstancingScript, Component>("CoinInstancingScript")
        .Field("angle_offset", &CoinInstancingScript::angle_offset)
        .Field("enabled_update", &CoinInstancingScript::enabled_update)
        .Field("mesh_renderer", &CoinInstancingScript::mesh_renderer)
        .Field("trail_renderer", &CoinInstancingScript::trail_renderer);
}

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

void BindBlood(Lua::State& lua) {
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

void BindStagePieces(Lua::State& lua) {
    BindTemplates(lua);
    BindLightPresets(lua);
    BindComponents(lua);
    BindChallengeMode(lua);
    BindBlood(lua);
    BindToolbox(lua);
}
