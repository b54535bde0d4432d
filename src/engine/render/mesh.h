#pragma once

#include <memory>

#include "engine/base/description.h"

/// The bones that move a vertex, and how much.
struct BoneWeights {
    std::array<uint16_t, 4> bones{};
    Vec4 weights;
};

/// Per-vertex arrays and a triangle list. An array that is not as long as `vertices` counts as absent.
/// A triangle's front is the side from which its corners run clockwise.
struct MeshData {
    /// Empties every array and keeps its memory.
    void Clear();
    /// Adds the two triangles of the quad whose corners, clockwise, are the vertices from `first` on.
    void AddQuad(int first);
    /// Adds another mesh, moved by `place` and tinted.
    void Append(const MeshData& other, const Mat4& place, Color tint = kWhite);
    /// Gives each vertex the mean direction of the triangles that use it.
    void RecalculateNormals();
    /// Whether the list holds whole triangles of vertices that exist. No other mesh is drawn.
    bool HasSoundTriangles() const;

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<BoneWeights> boneWeights;
    std::vector<int> triangles;
};

/// A shape, or a list of shapes that are joined: see docs/drawing.md.
template <>
struct Codec<MeshData> {
    static void Load(MeshData& data, const Source& source);
};

class Mesh final : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData data) : data_(std::move(data)) {}
    Mesh(const Mesh&) = delete;

    static void Describe(Description<Mesh>& d) { d.Field("parts", &Mesh::data_); }

    const MeshData& data() const { return data_; }
    /// The arrays, to be changed now. However often that happens, they are uploaded once, when next drawn.
    MeshData& Edit() {
        ++version_;
        return data_;
    }
    /// Changes with each `Edit`.
    uint32_t version() const { return version_; }
    const Bounds& bounds() const;

    /// For each bone of a skinned mesh: from the mesh's space into the bone's.
    std::vector<Mat4> bindPoses;

private:
    friend class Gpu;

    MeshData data_;
    uint32_t version_ = 1;
    mutable uint32_t boundsVersion_ = 0;
    mutable Bounds bounds_;
    std::shared_ptr<struct GpuMesh> gpu_;
};

/// The box along the axes that holds a moved box.
Bounds Transformed(const Bounds& bounds, const Mat4& matrix);
/// The least box that holds both.
Bounds Joined(const Bounds& a, const Bounds& b);

/// A primitive's name, an asset's name, or shapes written in place.
template <>
struct Codec<Ref<Mesh>> {
    static void Load(Ref<Mesh>& mesh, const Source& source);
};
