/*
 * Declares the core's entry points for kind registration and Lua binding.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterCoreKinds();
void BindCore(Lua::State& lua);
