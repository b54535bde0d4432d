/*
 * Adds the drawing helpers for particles, pictures, lights and sprites to the scripts' utility
 * table.
 */
#include "core/bindings/bindings.h"
#include "core/util/drawing_util.h"

void BindVisuals(Lua::State& lua) {
    // The table is shared with BindUtil, so names must not collide.
    lua.Namespace("Util")
        .Function("ParticleStartColor", Util::ParticleStartColor)
        .Function("ParticleMeshRenderer", Util::ParticleMeshRenderer)
        .Function("ParticleStartSize", Util::ParticleStartSize)
        .Function("GetPicColor", Util::GetPicColor)
        .Function("IsGLES2", Util::IsGLES2)
        .Function("SetAddLightOpen", Util::SetAddLightOpen)
        .Function("SplitSpriteRender", Util::SplitSpriteRender);
}
