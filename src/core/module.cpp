#include "core/module.h"

#include "core/audio/plane_audio.h"
#include "core/bindings/bindings.h"
#include "core/game_main.h"
#include "core/timers/delays.h"

void RegisterCoreKinds() { RegisterKinds<GameMain, DelayDestorySelf, PlaneAudio>(); }

void BindCore(Lua::State& lua) {
    BindSharedState(lua);
    BindPools(lua);
    BindAudioManager(lua);
    BindHelpers(lua);
    BindUtil(lua);
}
