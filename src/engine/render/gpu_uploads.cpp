/*
 * Copies textures and meshes into OpenGL objects when they are first bound, and afterwards only
 * where they have changed. Each `Bind` keeps the GL objects in the asset's own `gpu_`, compares
 * what it last sent with the present state, and leaves the texture or vertex array bound for the
 * draw that follows. The helpers act on whatever is bound at the time, so they must run after the
 * matching bind call. Textures track changed rows, while meshes track a version number and are
 * uploaded whole.
 */
#include "engine/render/gpu_objects.h"
#include "engine/render/shader_code.h"

struct GpuTexture {
    explicit GpuTexture(std::weak_ptr<void> context) : texture(std::move(context), glGenTextures, glDeleteTextures) {}

    GlObject texture;
    // The sampling last sent. It is empty at first, so the first `Bind` finds a difference and
    // sets it.
    std::optional<std::pair<TextureFilter, TextureWrap>> sampling;
};

struct GpuMesh {
    explicit GpuMesh(const std::weak_ptr<void>& context)
        : layout(context, glGenVertexArrays, glDeleteVertexArrays),
          vertices(context, glGenBuffers, glDeleteBuffers),
          indices(context, glGenBuffers, glDeleteBuffers) {}

    GlObject layout;
    GlObject vertices;
    GlObject indices;
    // A mesh's version starts at 1, so 0 here makes the first `Bind` upload.
    uint32_t version = 0;
    bool sound = true;
};

namespace {

// The storage is immutable, so this runs once per GL texture. Alpha textures keep one byte per
// texel in red, and the swizzle turns it into white with that alpha: a stored 255 is sampled as
// (1, 1, 1, 1), a stored 0 as (1, 1, 1, 0).
void Allocate(const Texture& texture) {
    const bool alpha = texture.format() == PixelFormat::Alpha;
    glTexStorage2D(GL_TEXTURE_2D, 1, alpha ? GL_R8 : GL_RGBA8, texture.width(), texture.height());
    if (!alpha) return;
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

void SetSampling(const Texture& texture) {
    for (const GLenum which : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glTexParameteri(GL_TEXTURE_2D, which, texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    }
    for (const GLenum which : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, which, texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

/// The arrays lie one after the other in the bound buffer.
void UploadVertices(const MeshData& data) {
    struct Array {
        ShaderCode::Attribute attribute;
        std::span<const std::byte> bytes;
        size_t floats;
    };
    const auto arrayOf = [&]<class T>(ShaderCode::Attribute attribute, const std::vector<T>& values) {
        // An array of another length becomes empty here, which switches its attribute off below.
        // Uploading it would let the draw read past its end.
        const size_t count = values.size() == data.vertices.size() ? values.size() : 0;
        // The number of components per vertex: a `Vec2` of 8 bytes gives 2. This holds only for
        // types made of nothing but floats.
        return Array{attribute, std::as_bytes(std::span(values.data(), count)), sizeof(T) / sizeof(float)};
    };
    const Array arrays[] = {arrayOf(ShaderCode::kPosition, data.vertices), arrayOf(ShaderCode::kNormal, data.normals),
                            arrayOf(ShaderCode::kColor, data.colors), arrayOf(ShaderCode::kUv, data.uv),
                            arrayOf(ShaderCode::kUv2, data.uv2)};

    size_t size = 0;
    for (const Array& array : arrays) size += array.bytes.size();
    // Reserves room for all arrays, to be filled piece by piece. Four vertices with normals and uv
    // but no colors take 48 + 48 + 32 = 128 bytes, at offsets 0, 48 and 96.
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    size_t offset = 0;
    for (const auto& [attribute, bytes, floats] : arrays) {
        if (bytes.empty()) {
            // The vertex array remembers enabled attributes, so one that an earlier version of the
            // mesh had must be switched off.
            glDisableVertexAttribArray(attribute);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes.size(), bytes.data());
        glEnableVertexAttribArray(attribute);
        // This also records the buffer now bound to GL_ARRAY_BUFFER. The last argument is a byte
        // offset into it, not an address in memory.
        glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offset));
        offset += bytes.size();
    }
}

}  // namespace

void Gpu::Bind(Texture& texture) {
    const bool isNew = !texture.gpu_;
    if (isNew) texture.gpu_ = std::make_shared<GpuTexture>(alive_);
    glBindTexture(GL_TEXTURE_2D, texture.gpu_->texture);
    if (isNew) Allocate(texture);

    const std::pair sampling(texture.filter, texture.wrap);
    if (std::exchange(texture.gpu_->sampling, sampling) != sampling) SetSampling(texture);

    // Rows from `begin` up to but not including `end` are sent. A new GL texture has no content
    // yet, so it takes every row, whatever the dirty range says.
    const int begin = isNew ? 0 : texture.dirtyBegin_;
    const int end = isNew ? texture.height() : texture.dirtyEnd_;
    if (begin >= end) return;
    const GLenum format = texture.format() == PixelFormat::Alpha ? GL_RED : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, texture.width(), end - begin, format, GL_UNSIGNED_BYTE,
                    &texture.pixels_[size_t(begin) * texture.width() * texture.pixelSize()]);
    // Leaves the range empty, with its begin past its end, so the next `Bind` returns early unless
    // rows are marked again.
    texture.dirtyBegin_ = Texture::kMaxSide;
    texture.dirtyEnd_ = 0;
}

bool Gpu::Bind(Mesh& mesh) {
    if (!mesh.gpu_) mesh.gpu_ = std::make_shared<GpuMesh>(alive_);
    GpuMesh& copy = *mesh.gpu_;
    glBindVertexArray(copy.layout);
    // The version is stored even if the mesh turns out to be broken. An unchanged broken mesh is
    // thus not checked again, and `sound` still answers false.
    if (std::exchange(copy.version, mesh.version()) == mesh.version()) return copy.sound;

    const MeshData& data = mesh.data();
    const bool wasSound = std::exchange(copy.sound, data.HasSoundTriangles());
    if (!copy.sound) {
        // Reported only on the step from sound to broken, so a mesh that is edited every frame and
        // stays broken does not fill the log.
        if (wasSound) Complain(fmt::format("the triangles of the mesh \"{}\" do not fit its vertices", mesh.name));
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices);
    UploadVertices(data);
    // The vertex array stores this binding, so it must be made while `copy.layout` is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.triangles.size() * sizeof(int), data.triangles.data(), GL_DYNAMIC_DRAW);
    ++counters.meshUploads;
    return true;
}
