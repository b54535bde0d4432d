#pragma once

#include "engine/base/callback.h"

namespace Lua {
class State;
}

/// What this floor needs from those above it. app/wiring.cpp connects them.
struct ScriptHooks {
    Callback<void(Lua::State&)> registerBindings;
    Action clearBattleRunner;
};
