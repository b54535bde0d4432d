#include "engine/render/material.h"

#include "engine/render/shader_code.h"

namespace {

constexpr auto kBuiltinNames = EnumNames(BuiltinShader{});

struct Builtins {
    std::array<Ref<Shader>, kBuiltinNames.size()> shaders;
    std::array<Ref<Material>, kBuiltinNames.size()> materials;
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
    for (const EnumName& builtin : kBuiltinNames) {
        if (source.json() != Json(builtin.name)) continue;
        shader = Shader::Builtin(static_cast<BuiltinShader>(builtin.value));
        return;
    }
    shader = detail::LoadRecord(source, KindOf<Shader>(), nullptr).As<Shader>();
}

Material::Material(Ref<Shader> shader) : PropertyBlock(shader->properties), shader(shader) { name = shader->name; }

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

const Ref<Material>& Material::Builtin(BuiltinShader which) {
    Ref<Material>& material = Service<Builtins>().materials[static_cast<size_t>(which)];
    if (!material) material = MakeRef<Material>(Shader::Builtin(which));
    return material;
}

int Material::renderQueue() const {
    return renderQueue_.value_or(blend() == Blend::Opaque ? RenderQueue::kGeometry : RenderQueue::kTransparent);
}
