/*
 * Registers the resource kinds and binds the asset manager, the downloads and the mapping data to
 * a Lua state.
 */
#include "resources/module.h"

#include "resources/bindings/bindings.h"
#include "resources/mapping_data.h"
#include "resources/update/down_progress.h"

void RegisterResourcesKinds() { RegisterKinds<ObjectResData, ChallengeModeResMappingData, DownProgress>(); }

void BindResources(Lua::State& lua) {
    BindAssetManager(lua);
    BindDownloads(lua);
    BindMappingData(lua);
}
