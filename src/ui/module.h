/*
 * Declares the entry points that register the interface's kinds and bind it to Lua.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterUiKinds();
void BindUi(Lua::State& lua);
