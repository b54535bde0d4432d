/*
 * Declares the platform code's entry points for kinds and Lua bindings.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterPlatformKinds();
void BindPlatform(Lua::State& lua);
