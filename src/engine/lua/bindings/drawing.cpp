#include "engine/lua/bindings/bindings.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"

namespace Lua {

namespace {

/// The accessors of the block that `blockOf` finds in a `T`.
template <class T, class BlockOf>
void BindProperties(ClassBinder<T> binder, BlockOf blockOf) {
    const auto bind = [&]<class In, class Out>(std::string type, void (PropertyBlock::*set)(PropertyId, In),
                                               Out (PropertyBlock::*get)(PropertyId) const) {
        binder
            .Method("Set" + type, [=](T& self, std::string_view name, In value) { (blockOf(self).*set)(name, value); })
            .Method("Get" + type, [=](T& self, std::string_view name) { return (blockOf(self).*get)(name); });
    };
    bind("Float", &PropertyBlock::SetFloat, &PropertyBlock::GetFloat);
    bind("Int", &PropertyBlock::SetInt, &PropertyBlock::GetInt);
    bind("Vector", &PropertyBlock::SetVector, &PropertyBlock::GetVector);
    bind("Color", &PropertyBlock::SetColor, &PropertyBlock::GetColor);
    bind("Texture", &PropertyBlock::SetTexture, &PropertyBlock::GetTexture);
}

void BindAssets(State& lua) {
    lua.Class<Texture, Asset>("Texture").Getter("width", &Texture::width).Getter("height", &Texture::height);
    lua.Class<Sprite, Asset>("Sprite").Getter("texture", &Sprite::texture).Getter("rect", &Sprite::rect);
    lua.Class<Mesh, Asset>("Mesh");
    lua.Class<Shader, Asset>("Shader");
    lua.Class<Material, Asset>("Material")
        .Function("New", [](Shader& shader) { return MakeRef<Material>(&shader); })
        .Getter("shader", &Material::shader)
        .Property("color", &Material::color, &Material::SetMainColor)
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue);
    BindProperties(lua.Class<Material, Asset>("Material"), [](Material& self) -> PropertyBlock& { return self; });
}

void BindView(State& lua) {
    lua.Class<Camera, Component>("Camera")
        .StaticGetter("main", Camera::Main)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("ambientLight", &Camera::ambientLight)
        .Property(
            "cullingMask", [](Camera& self) { return self.cullingMask.bits; },
            [](Camera& self, int bits) { self.cullingMask = bits; })
        .Getter("aspect", &Camera::aspect)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
    lua.Class<Light, Component>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

void BindRenderers(State& lua) {
    lua.Class<Renderer, Component>("Renderer")
        .Field("sharedMaterial", &Renderer::sharedMaterial)
        .Getter("material", &Renderer::material)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property(
            "sortingLayerName", [](Renderer& self) { return self.sortingLayer.name(); },
            [](Renderer& self, std::string_view name) { self.sortingLayer = SortingLayer::Named(name); })
        .Method("ClearProperties", [](Renderer& self) { self.propertyBlock().Clear(); });
    BindProperties(lua.Class<Renderer, Component>("Renderer"),
                   [](Renderer& self) -> PropertyBlock& { return self.propertyBlock(); });
    lua.Class<MeshRenderer, Renderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color);
    lua.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer").Field("color", &SkinnedMeshRenderer::color);
    lua.Enum<SpriteDrawMode>("SpriteDrawMode");
    lua.Class<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

void BindEffects(State& lua) {
    using Flag = std::optional<bool>;
    lua.Class<RibbonRenderer, Renderer>("RibbonRenderer")
        .Field("startWidth", &RibbonRenderer::startWidth)
        .Field("endWidth", &RibbonRenderer::endWidth)
        .Field("startColor", &RibbonRenderer::startColor)
        .Field("endColor", &RibbonRenderer::endColor);
    lua.Class<LineRenderer, RibbonRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Method("SetPosition", &LineRenderer::SetPosition);
    lua.Class<TrailRenderer, RibbonRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Method("Clear", &TrailRenderer::Clear);
    lua.Class<ParticleSystem, Renderer>("ParticleSystem")
        .Field("rate", &ParticleSystem::rate)
        .Getter("isPlaying", &ParticleSystem::isPlaying)
        .Getter("particleCount", &ParticleSystem::particleCount)
        .Method("Play", [](ParticleSystem& self, Flag children) { self.Play(children.value_or(true)); })
        .Method("Stop", [](ParticleSystem& self, Flag children) { self.Stop(children.value_or(true)); })
        .Method("Clear", [](ParticleSystem& self, Flag children) { self.Clear(children.value_or(true)); })
        .Method("Simulate", [](ParticleSystem& self, Seconds time, Flag children, Flag restart) {
            self.Simulate(time, children.value_or(true), restart.value_or(true));
        });
}

}  // namespace

void BindDrawing(State& lua) {
    BindAssets(lua);
    BindView(lua);
    BindRenderers(lua);
    BindEffects(lua);
}

}  // namespace Lua
