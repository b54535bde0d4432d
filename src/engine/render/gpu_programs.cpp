/*
 * Compiles shaders on first use and feeds them their values. `Use` picks a variant by the number
 * of lights, builds it if needed, makes it current and sends the view's values if the program has
 * not had them yet. `SetProperties` then fills in the uniforms that belong to the material, for
 * the program that `Use` made current. A shader that fails is marked, so later draws skip it
 * without trying again.
 */
#include <map>

#include "engine/render/gpu_objects.h"
#include "engine/render/shader_code.h"
#include "engine/scene/clock.h"

// What a shader keeps on the device, created by `Use`. The map leaves its entries where they are
// when it grows, so pointers to variants stay good.
struct GpuProgram {
    bool isLit = false;
    // Set by the first variant that fails, and it then bars the others too, even those that
    // compiled.
    bool failed = false;
    /// By the number of additional lights.
    std::map<int, GpuVariant> variants;
};

namespace {

/// The first line of what the compiler or the linker had to say.
std::string Complaint(PFNGLGETSHADERINFOLOGPROC getLog, GLuint object) {
    // A longer message is cut to 511 characters and still ends in a zero.
    std::array<char, 512> text{};
    getLog(object, text.size(), nullptr, text.data());
    const std::string all = text.data();
    return all.substr(0, all.find('\n'));
}

void AttachStage(GLuint program, GLenum type, const std::string& code) {
    const GLuint stage = glCreateShader(type);
    // OpenGL keeps an attached stage until its program lets go of it, so deleting it here is right
    // after success as well as after an error.
    ScopeExit release([&] { glDeleteShader(stage); });
    const char* text = code.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        throw Error("{} code: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                    Complaint(glGetShaderInfoLog, stage));
    }
    glAttachShader(program, stage);
}

std::vector<GpuVariant::Property> ListProperties(GLuint program) {
    std::vector<GpuVariant::Property> properties;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 128> name{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, i, name.size(), nullptr, &size, &type, name.data());
        // A leading underscore marks a material's property; the engine's own uniforms, such as
        // `uTime`, are left to `SetViewUniforms`. Uniforms that the code does not use are not
        // active and so not listed, which is what lets `SameOverrides` ignore them.
        if (name[0] == '_') properties.push_back({name.data(), type, glGetUniformLocation(program, name.data())});
    }
    return properties;
}

// The program has to be current, since the values go to whichever one is. A uniform that the
// shader does not use has location -1, which OpenGL silently ignores.
void SetViewUniforms(const GpuVariant& variant, const GpuView& view) {
    const auto at = [&](const char* name) { return glGetUniformLocation(variant.program, name); };
    glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0].x);
    glUniform3fv(at("uViewDirection"), 1, &view.direction.x);
    glUniform1f(at("uTime"), static_cast<float>(Time::Now()));
    glUniform3fv(at("uAmbient"), 1, &view.lights.ambient.x);
    glUniform3fv(at("uSunDirection"), 1, &view.lights.sunDirection.x);
    glUniform3fv(at("uSunColor"), 1, &view.lights.sunColor.x);
    // The count is the variant's, not the view's. With one light and a variant for two, the second
    // place is sent as well.
    glUniform4fv(at("uLightPlaces"), variant.lights, &view.lights.places[0].x);
    glUniform4fv(at("uLightColors"), variant.lights, &view.lights.colors[0].x);
}

// Properties are looked up as four numbers, and a narrower uniform takes the first ones. Other
// types are left unset.
void SetNumbers(const GpuVariant::Property& property, Vec4 value) {
    switch (property.type) {
        case GL_FLOAT: return glUniform1f(property.location, value.x);
        case GL_FLOAT_VEC2: return glUniform2fv(property.location, 1, &value.x);
        case GL_FLOAT_VEC3: return glUniform3fv(property.location, 1, &value.x);
        case GL_FLOAT_VEC4: return glUniform4fv(property.location, 1, &value.x);
        case GL_INT:
        case GL_BOOL: return glUniform1i(property.location, ToInt(value.x));
        default: return;
    }
}

/// Few variants, because compiling one takes longer than a frame.
int VariantFor(int lights) { return lights == 0 ? 0 : lights <= 2 ? 2 : ViewLights::kMaxAdditional; }

}  // namespace

// The lambdas give program creation and deletion the form that `GlObject` expects. As `program` is
// complete before the body runs, it is deleted if a stage or the linking throws.
GpuVariant::GpuVariant(std::weak_ptr<void> context, const Shader& shader, int lights)
    : program(
          std::move(context), [](GLsizei, GLuint* name) { *name = glCreateProgram(); },
          [](GLsizei, const GLuint* name) { glDeleteProgram(*name); }),
      lights(lights) {
    AttachStage(program, GL_VERTEX_SHADER, ShaderCode::Vertex(shader));
    AttachStage(program, GL_FRAGMENT_SHADER, ShaderCode::Fragment(shader, lights));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw Error(Complaint(glGetProgramInfoLog, program));
    properties = ListProperties(program);
}

GpuVariant* Gpu::Use(Shader& shader) {
    if (!shader.gpu_) {
        // The mention of "Lighting" in the fragment code decides whether lights matter. Shaders
        // without it keep to the variant for 0 lights, whatever the view holds.
        const auto lit = [](const std::string& line) { return line.find("Lighting") != std::string::npos; };
        shader.gpu_ = std::make_shared<GpuProgram>();
        shader.gpu_->isLit = std::any_of(shader.fragment.begin(), shader.fragment.end(), lit);
    }
    GpuProgram& program = *shader.gpu_;
    if (program.failed) return nullptr;

    try {
        const int lights = program.isLit ? VariantFor(view_.lights.additional) : 0;
        // Compiles only if there is no entry for this number yet. If the constructor throws, no
        // entry is left behind.
        GpuVariant& variant = program.variants.try_emplace(lights, alive_, shader, lights).first->second;
        glUseProgram(variant.program);
        // Stores the current number and compares the one from before. A program keeps its uniforms
        // between draws, so it gets them once for each view, not once for each call.
        if (std::exchange(variant.viewNumber, viewNumber_) != viewNumber_) SetViewUniforms(variant, view_);
        return &variant;
    } catch (const Error& error) {
        program.failed = true;
        // Since `failed` is set, this is said once for a shader and not on each draw.
        Complain(fmt::format("the shader \"{}\" cannot be used: {}", shader.name, error.what()));
        return nullptr;
    }
}

void Gpu::SetProperties(const GpuVariant& variant, const DrawCall& call) {
    GLint unit = 0;
    for (const GpuVariant::Property& property : variant.properties) {
        // Decided for each property by itself: a block that sets just a colour leaves the rest to
        // the material.
        const bool overridden = call.block && call.block->HasProperty(property.id);
        const PropertyBlock& values = overridden ? *call.block : *call.material;
        if (property.type == GL_SAMPLER_2D) {
            // The call's own texture goes before both block and material, but just for the main
            // texture.
            const bool replaced = call.texture && property.id == mainTexture_;
            const Ref<Texture> texture = replaced ? call.texture : values.GetTexture(property.id);
            // The unit has to be active before the texture is bound. Units count samplers alone,
            // so the first sampler gets 0 even if numbers come before it.
            glActiveTexture(GL_TEXTURE0 + unit);
            Bind(texture ? *texture : *Texture::White());
            glUniform1i(property.location, unit++);
        } else if (property.type == GL_FLOAT_MAT4) {
            const Mat4 matrix = values.GetMatrix(property.id);
            glUniformMatrix4fv(property.location, 1, GL_FALSE, &matrix[0].x);
        } else {
            SetNumbers(property, values.GetVector(property.id));
        }
    }
}
