#include "core/module.h"

#include "core/bindings/bindings.h"
#include "core/game_main.h"
#include "core/timers/delays.h"

void RegisterCoreKinds() { RegisterKinds<GameMain, DelayDestorySelf>(); }

void BindCore(Lua::State& lua) {
    BindSharedState(lua);
    BindPools(lua);
    BindHelpers(lua);
    BindUtil(lua);
}
