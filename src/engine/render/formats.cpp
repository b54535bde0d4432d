/*
 * Makes the render types known to the engine's registries and ties picture and model file
 * extensions to the functions that decode them.
 */
#include "engine/render/formats.h"

#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"

FileContent DecodePicture(const AssetFile& file) {
    const Ref<Texture> texture = Texture::Decode(file.bytes);
    // The sprite is made from the same texture that is returned beside it, so the pixels are
    // decoded once.
    return {{texture, Sprite::Of(texture)}};
}

void RegisterRenderKinds() {
    RegisterKinds<Texture, Sprite, Mesh, Shader, Material>();
    RegisterKinds<Camera, Light, Renderer, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer>();
    RegisterKinds<LineRenderer, TrailRenderer, ParticleSystem>();
    for (const char* extension : {".png", ".jpg"}) AssetFormats::Register(extension, DecodePicture);
    for (const char* extension : {".gltf", ".glb"}) AssetFormats::Register(extension, DecodeModel);
}
