/*
 * Declares the calls that register the AI's kinds and bind it to Lua.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterAiKinds();
void BindAi(Lua::State& lua);
