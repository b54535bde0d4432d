#pragma once

#include "engine/lua/binding.h"

void BindAssetManager(Lua::State& lua);
void BindDownloads(Lua::State& lua);
void BindMappingData(Lua::State& lua);
