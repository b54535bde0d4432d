/*
 * Registers the core's component types as kinds, and exposes the core to Lua by running six
 * binders in turn on the one state that the caller passes in. Neither function keeps anything
 * itself.
 */
#include "core/module.h"

#include "core/audio/plane_audio.h"
#include "core/bindings/bindings.h"
#include "core/game_main.h"
#include "core/timers/delays.h"
#include "core/visuals/effect_components.h"
#include "core/visuals/render_pipeline.h"
#include "core/visuals/widget_quad.h"

void RegisterCoreKinds() {
    RegisterKinds<GameMain, DelayDestorySelf, PlaneAudio>();
    RegisterKinds<MyPipeline, GetWidgetRectWPos, CustomQuadMesh, RealTimeParticle, LightAnimation>();
    RegisterKinds<ShowRenderLayerOrder>();
}

void BindCore(Lua::State& lua) {
    BindSharedState(lua);
    BindPools(lua);
    BindVisuals(lua);
    BindAudioManager(lua);
    BindHelpers(lua);
    BindUtil(lua);
}
