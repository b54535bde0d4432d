/*
 * Builds GLSL from shared declarations and a shader's own lines, and makes the built-in shaders
 * from fragment code and drawing state. `Vertex` and `Fragment` both start with the common header,
 * then add the inputs and outputs of their stage, then the code with `main`. The outputs of the
 * vertex part and the inputs of the fragment part must match in name and type, so they have to be
 * changed together.
 */
#include "engine/render/shader_code.h"

namespace {

// `#version` must open the source, so the text starts right after the bracket and nothing may be
// put before it. Fragment code has no default precision for floats in this version, hence the
// precision lines.
constexpr std::string_view kCommon = R"(#version 300 es
precision highp float;
precision highp int;
uniform float uTime;
uniform vec3 uViewDirection;
)";

// The locations match `Attribute`, and the matrix takes 6 to 9. `Emit` turns normals with cross
// products of the matrix's columns, which keeps them upright on unevenly scaled surfaces without
// an inverse: a scale of (2, 1, 1) turns (1, 1, 0) into (1, 2, 0) before normalizing. In a
// mirrored object the determinant, `dot(x, turn[0])`, is negative and the cross products point
// inward, so the sign is flipped back.
constexpr std::string_view kVertexInterface = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec4 aTint;
layout(location = 6) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec2 vUv2;

void Emit(vec3 position, vec3 normal) {
    vec3 x = aModel[0].xyz, y = aModel[1].xyz, z = aModel[2].xyz;
    mat3 turn = mat3(cross(y, z), cross(z, x), cross(x, y));
    vPosition = (aModel * vec4(position, 1.0)).xyz;
    vNormal = normalize(turn * normal) * (dot(x, turn[0]) < 0.0 ? -1.0 : 1.0);
    vColor = aColor * aTint;
    vUv = aUv;
    vUv2 = aUv2;
    gl_Position = uViewProjection * vec4(vPosition, 1.0);
}
)";

// `LIGHTS` must be defined before this text, and the guards avoid arrays of length 0. A light's
// place with w = 1 is a point, and with w = 0 it is a direction that is the same everywhere. The w
// of its colour sets the range: 0.04 ends the light at distance 5, and at 2.5 leaves 0.75 squared,
// about 0.56. The floor of 1e-6 prevents a division by zero at the light itself. The sun fades out
// where its dot product reaches -0.25.
constexpr std::string_view kFragmentInterface = R"(
in vec3 vPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec2 vUv2;
out vec4 fragColor;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#if LIGHTS > 0
uniform vec4 uLightPlaces[LIGHTS];
uniform vec4 uLightColors[LIGHTS];
#endif

vec3 Lighting(vec3 normal) {
    // The sun reaches a little way round the edge, and more ambient light comes from above than from below.
    vec3 light = uAmbient * (0.8 + 0.2 * normal.y) + uSunColor * max(dot(normal, uSunDirection) * 0.8 + 0.2, 0.0);
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPlaces[i].xyz - vPosition * uLightPlaces[i].w;
        float squared = max(dot(toLight, toLight), 1e-6);
        float reach = max(1.0 - squared * uLightColors[i].w, 0.0);
        light += uLightColors[i].rgb * (reach * reach * max(dot(normal, toLight) * inversesqrt(squared), 0.0));
    }
#endif
    return light;
}
)";

constexpr std::string_view kStandardVertex = "void main() { Emit(aPosition, aNormal); }";

// The normal is normalized again because interpolation between corners shortens it. The rim grows
// with the cube of `edge`: it is 0 where the surface faces the viewer and 0.125 of `_Rim` at 60
// degrees. `abs` treats back faces alike, and emission is added after the light so that it shows
// in the dark.
constexpr std::string_view kLit = R"(
uniform sampler2D _MainTex;
uniform vec2 _Tiling;
uniform vec4 _Color;
uniform vec3 _Emission;
uniform float _Rim;
void main() {
    vec4 surface = texture(_MainTex, vUv * _Tiling) * _Color * vColor;
    vec3 normal = normalize(vNormal);
    float edge = 1.0 - abs(dot(normal, uViewDirection));
    fragColor = vec4(surface.rgb * (Lighting(normal) + edge * edge * edge * _Rim) + _Emission, surface.a);
})";

constexpr std::string_view kUnlit = R"(
uniform sampler2D _MainTex;
uniform vec2 _Tiling;
uniform vec4 _Color;
void main() { fragColor = texture(_MainTex, vUv * _Tiling) * _Color * vColor; })";

/// Fades toward the edge of the texture's square, so that it needs no picture to look like a puff or a glow.
constexpr std::string_view kSoft = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec2 _Softness;
void main() {
    vec2 away = (vUv * 2.0 - 1.0) * _Softness;
    float body = max(1.0 - dot(away, away), 0.0);
    fragColor = texture(_MainTex, vUv) * _Color * vColor * vec4(1.0, 1.0, 1.0, body * body);
})";

// Depth 1 is the far plane. The normal is passed on without normalizing, so that directions blend
// linearly across the quad and are exact at each pixel.
constexpr std::string_view kSkyVertex =
    "void main() { vNormal = aNormal; gl_Position = vec4(aPosition.xy, 1.0, 1.0); }";

// The root makes the colour change fastest near the horizon: a height of 0.25 is already halfway
// to `_Zenith`. Everything below the horizon has the colour `_Horizon`.
constexpr std::string_view kSky = R"(
uniform vec3 _Horizon;
uniform vec3 _Zenith;
void main() { fragColor = vec4(mix(_Horizon, _Zenith, sqrt(max(normalize(vNormal).y, 0.0))), 1.0); })";

struct Builtin {
    std::string_view fragment;
    BlendMode blend;
    CullMode cull;
    bool depthTest;
};

/// In the order of `BuiltinShader`.
constexpr Builtin kBuiltins[] = {
    {kLit, BlendMode::Opaque, CullMode::Back, true},   {kUnlit, BlendMode::Opaque, CullMode::Back, true},
    {kUnlit, BlendMode::Alpha, CullMode::Off, true},   {kSoft, BlendMode::Alpha, CullMode::Off, true},
    {kSoft, BlendMode::Additive, CullMode::Off, true}, {kUnlit, BlendMode::Alpha, CullMode::Off, false},
};

/// The compiler's messages then count the shader's own lines.
std::string Numbered(const std::vector<std::string>& lines) {
    std::string code = "#line 1\n";
    for (const std::string& line : lines) code.append(line).append("\n");
    return code;
}

}  // namespace

Ref<Shader> ShaderCode::MakeBuiltin(BuiltinShader which) {
    // The enum's value is the row, so a new `BuiltinShader` needs a row at the same place in the
    // table.
    const Builtin& builtin = kBuiltins[static_cast<size_t>(which)];
    Ref<Shader> shader = MakeRef<Shader>();
    shader->name = NameOf(which);
    shader->fragment.emplace_back(builtin.fragment);
    shader->blend = builtin.blend;
    shader->cull = builtin.cull;
    shader->depthTest = builtin.depthTest;
    shader->properties.SetColor("_Color", kWhite);
    // The soft shader has no tiling, so it gets its fade instead. With (1, 1) alpha falls to 0.75
    // squared, about 0.56, halfway from the centre to a side; a 0 would stop the fade along that
    // axis.
    shader->properties.SetVector(builtin.fragment == kSoft ? "_Softness" : "_Tiling", {1, 1, 0, 0});
    if (which == BuiltinShader::Lit) shader->properties.SetFloat("_Rim", 0.3f);
    return shader;
}

Ref<Shader> ShaderCode::MakeSkybox() {
    Ref<Shader> shader = MakeRef<Shader>();
    shader->name = "Skybox";
    shader->vertex.emplace_back(kSkyVertex);
    shader->fragment.emplace_back(kSky);
    return shader;
}

// A shader's own vertex code takes the place of the standard `main` and can still call `Emit`.
std::string ShaderCode::Vertex(const Shader& shader) {
    return fmt::format("{}{}{}", kCommon, kVertexInterface,
                       shader.vertex.empty() ? std::string(kStandardVertex) : Numbered(shader.vertex));
}

// The define has to stand before the interface, which sizes its arrays and loop by it. With 0
// lights both drop out.
std::string ShaderCode::Fragment(const Shader& shader, int additionalLights) {
    return fmt::format("{}#define LIGHTS {}\n{}{}", kCommon, additionalLights, kFragmentInterface,
                       Numbered(shader.fragment));
}
