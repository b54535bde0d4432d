#include "resources/module.h"

#include "resources/bindings/bindings.h"
#include "resources/mapping_data.h"

void RegisterResourcesKinds() { RegisterKinds<ObjectResData, ChallengeModeResMappingData>(); }

void BindResources(Lua::State& lua) {
    BindAssetManager(lua);
    BindMappingData(lua);
}
