#pragma once

#include "engine/render/properties.h"

enum class BlendMode { Opaque, Alpha, Additive, Multiply };
constexpr auto EnumNames(BlendMode) { return NumberedNames("Opaque", "Alpha", "Additive", "Multiply"); }
/// Which side of a triangle is left out.
enum class CullMode { Off, Back, Front };
constexpr auto EnumNames(CullMode) { return NumberedNames("Off", "Back", "Front"); }

/// Lower queues are drawn first.
namespace RenderQueue {

constexpr int kGeometry = 2000;
constexpr int kLastOpaque = 2500;
constexpr int kTransparent = 3000;

}  // namespace RenderQueue

/// The engine's own shaders. `Sprite` is unlit, two-sided and blended; `Widget` is that without the depth test.
enum class BuiltinShader { Lit, Unlit, Sprite, Particle, Additive, Widget };
constexpr auto EnumNames(BuiltinShader) {
    return NumberedNames("Lit", "Unlit", "Sprite", "Particle", "Additive", "Widget");
}

/// GLSL ES 3.00 with its state and its properties' defaults. docs/drawing.md lists what the code may use.
/// It is compiled when first drawn with; one that fails is logged once, and draws nothing.
class Shader final : public Asset {
public:
    static void Describe(Description<Shader>& d);
    static const Ref<Shader>& Builtin(BuiltinShader which);

    /// Lines of code. Without vertex code, the standard one is used.
    std::vector<std::string> vertex;
    std::vector<std::string> fragment;
    /// The pipeline draws only the passes that it knows.
    std::string pass = "SRPDefaultUnlit";
    PropertyBlock properties;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;

private:
    friend class Gpu;

    std::shared_ptr<struct GpuProgram> gpu_;
};

/// A built-in shader's name, or a shader like any other asset.
template <>
struct Codec<Ref<Shader>> {
    static void Load(Ref<Shader>& shader, const Source& source);
};

/// A shader and values for its properties. `MakeRef<Material>(*other)` makes a copy.
class Material final : public Asset, public PropertyBlock {
public:
    Material() = default;
    explicit Material(Ref<Shader> shader);

    static void Describe(Description<Material>& d);
    /// The shared material of a built-in shader, with its defaults.
    static const Ref<Material>& Builtin(BuiltinShader which);

    Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    /// "_MainTex"
    Ref<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    BlendMode blend() const { return blend_.value_or(shader->blend); }
    CullMode cull() const { return cull_.value_or(shader->cull); }
    bool depthTest() const { return depthTest_.value_or(shader->depthTest); }
    /// Unless they are set, both follow from whether the material blends.
    bool depthWrite() const { return depthWrite_.value_or(blend() == BlendMode::Opaque); }
    int renderQueue() const;
    void SetBlend(BlendMode blend) { blend_ = blend; }
    void SetCull(CullMode cull) { cull_ = cull; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    Ref<Shader> shader = Shader::Builtin(BuiltinShader::Lit);

private:
    std::optional<BlendMode> blend_;
    std::optional<CullMode> cull_;
    std::optional<bool> depthTest_;
    std::optional<bool> depthWrite_;
    std::optional<int> renderQueue_;
};

/// A built-in shader's name for its shared material, or a material like any other asset.
template <>
struct Codec<Ref<Material>> {
    static void Load(Ref<Material>& material, const Source& source);
};
