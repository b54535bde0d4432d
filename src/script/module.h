/*
 * Declares the two entry points that register the script kinds and bind classes to Lua.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterScriptKinds();
void BindScript(Lua::State& lua);
