#include "resources/mapping_data.h"

#include "resources/bindings/bindings.h"
#include "script/script_object_binding.h"

void BindMappingData(Lua::State& lua) {
    lua.Class<ObjectCell>("ObjectCell").Constructor<>().Field("key", &ObjectCell::key).Field("obj", &ObjectCell::obj);
    lua.Class<SpriteCell>("SpriteCell")
        .Constructor<>()
        .Field("key", &SpriteCell::key)
        .Field("sprite", &SpriteCell::sprite);
    BindScriptObject<ObjectResData>(lua)
        .Function("GetResByID", ObjectResData::GetResByID)
        .Field("cellList", &ObjectResData::cellList);
    BindScriptObject<ResSpriteMappingData>(lua)
        .Function("Init", ResSpriteMappingData::Init)
        .Function("Clear", ResSpriteMappingData::Clear)
        .Function("GetResByID", ResSpriteMappingData::GetResByID)
        .Field("cellList", &ResSpriteMappingData::cellList);
    BindScriptObject<ChallengeModeResMappingData>(lua)
        .Method("GetChallengeModeResByID", &ChallengeModeResMappingData::GetChallengeModeResByID)
        .Method("ReleaseChallengeModeRes", &ChallengeModeResMappingData::ReleaseChallengeModeRes)
        .Field("challengeSpriteResList", &ChallengeModeResMappingData::challengeSpriteResList);
}
