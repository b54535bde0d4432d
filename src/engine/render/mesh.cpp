/*
 * Joins and checks triangle meshes, computes their normals and measures their boxes. `Append` and
 * `RecalculateNormals` change the arrays directly, while `Mesh::bounds` caches its result by the
 * version that `Edit` raises.
 */
#include "engine/render/mesh.h"

#include <glm/common.hpp>

namespace {

/// Appends `added` values of a per-vertex array. Where either mesh lacks the array, `absent` stands in.
template <class T, class Change>
void AppendArray(std::vector<T>& to, size_t present, const std::vector<T>& from, size_t added, T absent,
                 Change change) {
    // Brings the array to the old vertex count first, so that new values line up with their
    // vertices.
    to.resize(present, absent);
    for (size_t i = 0; i < added; ++i) to.push_back(change(from.size() == added ? from[i] : absent));
}

}  // namespace

void MeshData::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    uv2.clear();
    boneWeights.clear();
    triangles.clear();
}

void MeshData::AddQuad(int first) {
    for (const int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
}

void MeshData::Append(const MeshData& other, const Mat4& place, Color tint) {
    // Both counts are taken before `vertices` grows; `present` is also the shift for the new
    // indices.
    const size_t present = vertices.size();
    const size_t added = other.vertices.size();
    const Vec3 x = place[0], y = place[1], z = place[2];
    // A negative determinant means that the matrix mirrors, as a scale of (-1, 1, 1) does.
    const bool mirrored = Dot(x, Cross(y, z)) < 0;
    const auto turn = [&](Vec3 normal) {
        // Cross products of the axes keep normals upright under uneven scale, without a division.
        // With a scale of (2, 1, 1), the normal (1, 1, 0) turns to (1, 2, 0) before it is
        // normalised. Mirroring flips the sign, which the next line undoes.
        const Vec3 turned = Cross(y, z) * normal.x + Cross(z, x) * normal.y + Cross(x, y) * normal.z;
        return Normalized(mirrored ? -turned : turned);
    };

    AppendArray(vertices, present, other.vertices, added, kZero, [&](Vec3 v) { return Vec3(place * Vec4(v, 1)); });
    AppendArray(normals, present, other.normals, added, kUp, turn);
    AppendArray(colors, present, other.colors, added, kWhite, [&](Color color) { return color * tint; });
    AppendArray(uv, present, other.uv, added, Vec2(), std::identity());
    for (size_t i = 0; i + 2 < other.triangles.size(); i += 3) {
        // Mirroring reverses the winding, so corners 0, 1, 2 are added as 0, 2, 1 to keep the
        // front outside.
        for (const size_t corner : {0, mirrored ? 2 : 1, mirrored ? 1 : 2}) {
            triangles.push_back(static_cast<int>(present + other.triangles[i + corner]));
        }
    }
}

void MeshData::RecalculateNormals() {
    // The loop below indexes without checks and relies on this one.
    if (!HasSoundTriangles()) throw Error("the triangles name vertices that the mesh does not have");
    normals.assign(vertices.size(), kZero);
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Edges are normalised first, so that a tiny triangle still has a direction.
        const Vec3 face = Cross(Normalized(vertices[b] - vertices[a]), Normalized(vertices[c] - vertices[a]));
        for (const int corner : {a, b, c}) normals[corner] += face;
    }
    for (Vec3& normal : normals) normal = Normalized(normal);
}

bool MeshData::HasSoundTriangles() const {
    return triangles.size() % 3 == 0 && std::all_of(triangles.begin(), triangles.end(), [&](int index) {
               // A negative index turns into a huge number in the cast, so one comparison rejects
               // both ends. An empty list counts as sound.
               return static_cast<size_t>(index) < vertices.size();
           });
}

const Bounds& Mesh::bounds() const {
    // The cached version starts at 0 and the mesh's at 1, so the first call computes. Changes made
    // through a reference kept from an earlier `Edit` go unnoticed once the box is cached.
    if (std::exchange(boundsVersion_, version_) == version_) return bounds_;
    Vec3 min = data_.vertices.empty() ? kZero : data_.vertices.front();
    Vec3 max = min;
    for (const Vec3 vertex : data_.vertices) {
        min = glm::min(min, vertex);
        max = glm::max(max, vertex);
    }
    return bounds_ = {(min + max) * 0.5f, max - min};
}

Bounds Transformed(const Bounds& bounds, const Mat4& matrix) {
    Vec3 size;
    // Each axis adds its absolute reach: a box of size (2, 1, 1) turned by 90 degrees about z
    // becomes (1, 2, 1).
    for (int axis = 0; axis < 3; ++axis) size += glm::abs(Vec3(matrix[axis])) * bounds.size[axis];
    return {matrix * Vec4(bounds.center, 1), size};
}

Bounds Joined(const Bounds& a, const Bounds& b) {
    const Vec3 min = glm::min(a.min(), b.min());
    const Vec3 max = glm::max(a.max(), b.max());
    return {(min + max) * 0.5f, max - min};
}
