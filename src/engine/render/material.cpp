/*
 * Describes the fields of shaders and materials, and loads references to them. One shader and one
 * material per built-in kind are made on first request and kept in a shared service; the codecs
 * return these for a built-in name and load a record for anything else.
 */
#include "engine/render/material.h"

#include "engine/render/builtin_names.h"
#include "engine/render/shader_code.h"

namespace {

// The arrays are indexed by enum value, so every `BuiltinShader` needs its entry in `EnumNames`.
constexpr size_t kBuiltins = EnumNames(BuiltinShader{}).size();

struct Builtins {
    std::array<Ref<Shader>, kBuiltins> shaders;
    std::array<Ref<Material>, kBuiltins> materials;
};

}  // namespace

void Shader::Describe(Description<Shader>& d) {
    d.Field("vertex", &Shader::vertex)
        .Field("fragment", &Shader::fragment)
        .Field("pass", &Shader::pass)
        .Field("properties", &Shader::properties)
        .Field("blend", &Shader::blend)
        .Field("cull", &Shader::cull)
        .Field("depthTest", &Shader::depthTest)
        .Check([](const Shader& shader) {
            if (shader.fragment.empty()) throw Error("a shader needs fragment code");
        });
}

const Ref<Shader>& Shader::Builtin(BuiltinShader which) {
    Ref<Shader>& shader = Service<Builtins>().shaders[static_cast<size_t>(which)];
    if (!shader) shader = ShaderCode::MakeBuiltin(which);
    return shader;
}

void Codec<Ref<Shader>>::Load(Ref<Shader>& shader, const Source& source) {
    // Built-in names are tried first, so an asset of the same name cannot be reached through this
    // codec.
    const std::optional<BuiltinShader> builtin = ValueNamed<BuiltinShader>(source.json());
    shader = builtin ? Shader::Builtin(*builtin) : detail::LoadRecord(source, KindOf<Shader>(), nullptr).As<Shader>();
}

// In the initializers and the body, `shader` is the parameter. It must not be null, as its
// properties are read at once, and it is copied rather than moved because the body still needs it.
Material::Material(Ref<Shader> shader) : PropertyBlock(shader->properties), shader(shader) { name = shader->name; }

// The state fields are optional overrides. Blend, cull and depth test follow the shader while they
// are unset.
void Material::Describe(Description<Material>& d) {
    d.Field("shader", &Material::shader)
        .BaseField<PropertyBlock>("properties")
        .Field("blend", &Material::blend_)
        .Field("cull", &Material::cull_)
        .Field("depthTest", &Material::depthTest_)
        .Field("depthWrite", &Material::depthWrite_)
        .Field("renderQueue", &Material::renderQueue_)
        .Check([](Material& material) { material.FillFrom(material.shader->properties); });
}

// All callers share this material, so a change to it shows wherever it is used. Copy it before
// changing it for one object.
const Ref<Material>& Material::Builtin(BuiltinShader which) {
    Ref<Material>& material = Service<Builtins>().materials[static_cast<size_t>(which)];
    if (!material) material = MakeRef<Material>(Shader::Builtin(which));
    return material;
}

int Material::renderQueue() const {
    // Goes through `blend()`, so an unset queue follows `SetBlend` too: 2000 for opaque, 3000 for
    // every other mode. A queue set by hand stays.
    return renderQueue_.value_or(blend() == BlendMode::Opaque ? RenderQueue::kGeometry : RenderQueue::kTransparent);
}

void Codec<Ref<Material>>::Load(Ref<Material>& material, const Source& source) {
    const std::optional<BuiltinShader> builtin = ValueNamed<BuiltinShader>(source.json());
    material =
        builtin ? Material::Builtin(*builtin) : detail::LoadRecord(source, KindOf<Material>(), nullptr).As<Material>();
}
