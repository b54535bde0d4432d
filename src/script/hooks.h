#pragma once

#include <string_view>

#include "engine/base/asset.h"
#include "engine/base/callback.h"

class Kind;
namespace Lua {
class State;
}

/// What this floor needs from those above it. app/wiring.cpp connects them.
struct ScriptHooks {
    Callback<void(Lua::State&)> registerBindings;
    /// The data asset of that kind and name, or none.
    Callback<Ref<Asset>(const Kind&, std::string_view)> loadDataAsset;
    Action clearBattleRunner;
};
