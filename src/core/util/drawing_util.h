#pragma once

#include "engine/render/particle_system.h"

namespace Util {

void ParticleStartColor(Handle<ParticleSystem> p, Color color);
/// The mesh that `p` emits from while its shape is `Mesh`.
void ParticleMeshRenderer(Handle<ParticleSystem> p, Handle<MeshRenderer> mr);
void ParticleStartSize(Handle<ParticleSystem> p, float min, float max);

/// Opaque black when the pixel cannot be read.
Color GetPicColor(Ref<Texture> t, int x, int y);
bool IsGLES2();
/// Switches all lights but the sun, and those of pooled copies that are made from now on.
void SetAddLightOpen(bool open);

/// Replaces the object of a simple sprite by a grid of quads, named "name_row_column" from the top
/// left. A sprite that is `oriwidth` pixels wide is scaled to `dstwidth`.
void SplitSpriteRender(Handle<SpriteRenderer> sr, int xnum, int ynum, int oriwidth, int dstwidth);

}  // namespace Util
