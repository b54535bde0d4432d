/*
 * Declares the registration of resource kinds and their Lua bindings.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterResourcesKinds();
void BindResources(Lua::State& lua);
