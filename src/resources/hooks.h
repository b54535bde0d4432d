#pragma once

#include "engine/base/asset.h"
#include "engine/base/callback.h"

/// What this floor needs from those above it. app/wiring.cpp connects them.
struct ResourcesHooks {
    /// Gathers a `MonsterMappingData` from the chapters.
    Callback<Ref<Asset>()> buildMonsterMap;
};
