/*
 * Declares the functions that each register one group of core features with a Lua state.
 */
#pragma once

#include "core/pools/list_pool_util.h"
#include "engine/lua/bindings/bindings.h"

void BindSharedState(Lua::State& lua);
void BindPools(Lua::State& lua);
void BindVisuals(Lua::State& lua);
void BindAudioManager(Lua::State& lua);
void BindHelpers(Lua::State& lua);
void BindUtil(Lua::State& lua);

/* Each element type needs its own call with its own script name. */
template <class T>
void BindListPool(Lua::State& lua, std::string_view name) {
    lua.Namespace(name)
        .Function("FromPool", ListPoolUtil<T>::FromPool)
        .Function("ToPool", ListPoolUtil<T>::ToPool)
        .Function("Clear", ListPoolUtil<T>::Clear);
}
