/*
 * Draws lists of calls with OpenGL, joining neighbours that match into one instanced draw. `Draw`
 * uploads tint and matrix of the whole list at once, then finds each run of copies and passes it
 * to `DrawInstances`, which sets up the mesh, state and properties. `SetView` has to come before
 * the draws it is meant for, since `Use` takes lights and camera from `view_`. Failures gather in
 * `complaints_` until `EndFrame`.
 */
#include "engine/base/log.h"
#include "engine/render/gpu_objects.h"
#include "engine/render/shader_code.h"
#include "engine/scene/application.h"

namespace {

/// Source and destination factors, in the order of `BlendMode`.
constexpr std::pair<GLenum, GLenum> kBlendFactors[] = {
    {GL_ONE, GL_ZERO}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ONE}, {GL_DST_COLOR, GL_ZERO}};

void Enable(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// The triple product of the three axes is negative if the matrix turns space inside out. A scale
// of (-1, 1, 1) does; (-1, -1, 1) is a mere half turn and does not.
bool IsMirrored(const Mat4& m) { return Dot(Vec3(m[0]), Cross(m[1], m[2])) < 0; }

void SetScissor(const std::optional<Rect>& rect) {
    Enable(GL_SCISSOR_TEST, rect.has_value());
    if (!rect) return;
    // The far edges are held at or beyond the near ones, so the size is never negative, which
    // OpenGL would refuse. On a screen 800 wide, a rect from -50 to 100 gives 0 and 100, and one
    // from 900 to 1000 gives 800 and 0.
    const int left = Clamp(RoundToInt(rect->x), 0, Screen::Width());
    const int bottom = Clamp(RoundToInt(rect->y), 0, Screen::Height());
    glScissor(left, bottom, Clamp(RoundToInt(rect->max().x), left, Screen::Width()) - left,
              Clamp(RoundToInt(rect->max().y), bottom, Screen::Height()) - bottom);
}

// Sets each of these states on every draw, so nothing is left over from the call before.
void SetState(const DrawCall& call) {
    const Material& material = *call.material;
    const auto [source, destination] = kBlendFactors[static_cast<size_t>(material.blend())];
    Enable(GL_BLEND, material.blend() != BlendMode::Opaque);
    glBlendFunc(source, destination);
    Enable(GL_CULL_FACE, material.cull() != CullMode::Off);
    glCullFace(material.cull() == CullMode::Front ? GL_FRONT : GL_BACK);
    // Front faces run clockwise, and a mirrored matrix reverses them on the screen.
    glFrontFace(IsMirrored(call.toWorld) ? GL_CCW : GL_CW);
    // OpenGL writes no depth while the test is off. A material that writes without testing
    // therefore keeps it on, with a comparison that always passes.
    Enable(GL_DEPTH_TEST, material.depthTest() || material.depthWrite());
    glDepthFunc(material.depthTest() ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(material.depthWrite());
    SetScissor(call.scissor);
}

/// Blocks may differ in what the shader does not read.
bool SameOverrides(const GpuVariant& variant, const PropertyBlock* a, const PropertyBlock* b) {
    // The same block, or none on both sides, needs no look at its values. Otherwise a property set
    // in just one of the blocks counts as a difference, even if its value equals the material's.
    return a == b || std::all_of(variant.properties.begin(), variant.properties.end(), [&](const auto& property) {
               const PropertyBlock::Value* first = a ? a->Find(property.id) : nullptr;
               const PropertyBlock::Value* second = b ? b->Find(property.id) : nullptr;
               return first && second ? *first == *second : first == second;
           });
}

// Compares what one instanced draw has to share. Mirroring is among it because `SetState` chooses
// the front face once for the whole run.
bool AreCopies(const GpuVariant& variant, const DrawCall& a, const DrawCall& b) {
    return a.mesh == b.mesh && a.material == b.material && a.texture == b.texture && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.scissor == b.scissor && IsMirrored(a.toWorld) == IsMirrored(b.toWorld) &&
           SameOverrides(variant, a.block, b.block);
}

// Works on whichever framebuffer is bound, so the target has to be bound first.
void Attach(GLuint buffer, GLenum format, GLenum attachment) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, Screen::Width(), Screen::Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

}  // namespace

Gpu::Gpu() {
    glGenBuffers(1, &instanceBuffer_);
    // Rows of pixels come without padding. Three RGB pixels take 9 bytes, where the default
    // alignment of 4 would expect 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // What a shader reads for an array that the mesh lacks.
    glVertexAttrib3f(ShaderCode::kNormal, 0, 1, 0);
    glVertexAttrib4f(ShaderCode::kColor, 1, 1, 1, 1);
}

void Gpu::BeginFrame() {
    glViewport(0, 0, Screen::Width(), Screen::Height());
    Clear(true, true, kBlack);
}

void Gpu::Clear(bool depth, bool color, Color background) {
    // Clearing obeys the scissor and the depth mask, so what the last draw left there has to be
    // undone first.
    SetScissor(std::nullopt);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear((depth ? GL_DEPTH_BUFFER_BIT : 0) | (color ? GL_COLOR_BUFFER_BIT : 0));
}

void Gpu::SetView(const GpuView& view) {
    view_ = view;
    // Programs remember the number of the view they were given last, and `Use` sends the values
    // again when it differs. The first view is 1, so the 0 of a new variant matches none.
    ++viewNumber_;
}

void Gpu::Draw(std::span<const DrawCall* const> calls) {
    if (calls.empty()) return;
    instances_.clear();
    for (const DrawCall* call : calls) instances_.push_back({call->tint, call->toWorld});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(Instance), instances_.data(), GL_STREAM_DRAW);

    // `end` stops at the first call that is no copy. If the first three of five calls match, they
    // are drawn as 0 to 3, and the next round starts with `first` = 3 and `end` = 4. A call whose
    // shader fails is skipped alone.
    for (size_t first = 0, end = 1; first < calls.size(); first = end++) {
        const DrawCall& call = *calls[first];
        const GpuVariant* variant = Use(*call.material->shader);
        if (!variant) continue;
        while (end < calls.size() && AreCopies(*variant, call, *calls[end])) ++end;
        DrawInstances(call, *variant, first, end - first);
    }
}

void Gpu::DrawInstances(const DrawCall& call, const GpuVariant& variant, size_t first, size_t count) {
    const int available = static_cast<int>(call.mesh->data().triangles.size());
    // Keeps the range within the mesh: of 300 indices, 60 from 270 on become 30.
    const int firstIndex = Clamp(call.firstIndex, 0, available);
    const int indexCount = Clamp(call.indexCount, 0, available - firstIndex);
    if (indexCount == 0 || !Bind(*call.mesh)) return;

    // Binding the mesh may have changed the array buffer, and the pointers below refer to
    // whichever is bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < sizeof(Instance) / sizeof(Vec4); ++column) {
        const GLuint attribute = ShaderCode::kTint + column;
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
        // The tint is column 0 and the matrix takes the next four. Starting the pointers at
        // `first` makes instance 0 of this draw the run's first call.
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first * sizeof(Instance) + column * sizeof(Vec4)));
    }
    SetState(call);
    SetProperties(variant, call);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(firstIndex * sizeof(int)), count);
    ++counters.drawCalls;
}

void Gpu::Flush() { glFlush(); }

void Gpu::EndFrame() {
    // The list is emptied before logging, so a complaint that arises meanwhile is kept for the
    // next time and does not disturb the loop.
    for (const std::string& message : std::exchange(complaints_, {})) Log::Error(message);
}

Ref<Texture> Gpu::Capture(const std::function<void()>& draw) {
    const int width = Screen::Width(), height = Screen::Height();
    // Deleting the framebuffer binds the screen again.
    const GlObject target(alive_, glGenFramebuffers, glDeleteFramebuffers);
    const GlObject color(alive_, glGenRenderbuffers, glDeleteRenderbuffers);
    const GlObject depth(alive_, glGenRenderbuffers, glDeleteRenderbuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    Attach(color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    Attach(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw Error("a picture of {} by {} pixels cannot be drawn", width, height);
    }

    draw();
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    // Has to happen while the target is still bound. Rows of four-byte pixels meet the default
    // packing alignment, so they fill the vector without gaps.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Blending also changes the target's alpha, which would leave the picture partly transparent.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 255;
    return MakeRef<Texture>(width, height, PixelFormat::Rgba, std::move(pixels));
}
