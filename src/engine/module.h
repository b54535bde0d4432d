#pragma once

namespace Lua {
class State;
}

/// Makes the engine's components and assets known to files and scripts.
void RegisterEngineKinds();
void BindEngine(Lua::State& lua);
