#include "engine/fracture/mesh_cutter.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/physics/shape.h"

namespace {

struct Corner {
    Vec3 position, normal;
    Vec2 uv;
    Vec4 color;
};

using Triangle = std::array<Corner, 3>;
using Piece = std::vector<Triangle>;

Corner Between(const Corner& a, const Corner& b, float t) {
    return {Lerp(a.position, b.position, t), Normalized(Lerp(a.normal, b.normal, t)), Lerp(a.uv, b.uv, t),
            Lerp(a.color, b.color, t)};
}

Piece ToPiece(const MeshData& mesh) {
    const auto has = [&](const auto& array) { return array.size() == mesh.vertices.size(); };
    Piece piece(mesh.triangles.size() / 3);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        const int v = mesh.triangles[i];
        const Color color = has(mesh.colors) ? mesh.colors[v] : kWhite;
        piece[i / 3][i % 3] = {mesh.vertices[v], has(mesh.normals) ? mesh.normals[v] : kUp,
                               has(mesh.uv) ? mesh.uv[v] : Vec2(), Vec4(color.r, color.g, color.b, color.a)};
    }
    return piece;
}

MeshData ToMesh(const Piece& piece) {
    MeshData mesh;
    for (const Triangle& triangle : piece) {
        for (const auto& [position, normal, uv, color] : triangle) {
            mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
            mesh.vertices.push_back(position);
            mesh.normals.push_back(normal);
            mesh.uv.push_back(uv);
            mesh.colors.push_back({color.x, color.y, color.z, color.w});
        }
    }
    return mesh;
}

Bounds BoundsOf(const Piece& piece) {
    Vec3 low(kInfinity), high(-kInfinity);
    for (const Triangle& triangle : piece) {
        for (const Corner& corner : triangle) {
            low = glm::min(low, corner.position);
            high = glm::max(high, corner.position);
        }
    }
    return {(low + high) * 0.5f, high - low};
}

/// For each edge of a rim, a number that it shares with the edges of its own outline. Ends closer than
/// `samePoint` are one point.
std::vector<size_t> Outlines(const std::vector<Corner>& rim, float samePoint) {
    std::vector<size_t> outline(rim.size() / 2), byX(rim.size());
    std::iota(outline.begin(), outline.end(), 0);
    std::iota(byX.begin(), byX.end(), 0);
    std::ranges::sort(byX, {}, [&](size_t end) { return rim[end].position.x; });
    const auto find = [&](size_t edge) {
        while (outline[edge] != edge) edge = outline[edge] = outline[outline[edge]];
        return edge;
    };
    // Joining each end to the next one that it meets joins a heap of ends in one point in a single pass.
    for (size_t i = 0; i < byX.size(); ++i) {
        const Vec3 end = rim[byX[i]].position;
        for (size_t j = i + 1; j < byX.size() && rim[byX[j]].position.x - end.x < samePoint; ++j) {
            if (Distance(rim[byX[j]].position, end) >= samePoint) continue;
            outline[find(byX[i] / 2)] = find(byX[j] / 2);
            break;
        }
    }
    for (size_t edge = 0; edge < outline.size(); ++edge) outline[edge] = find(edge);
    return outline;
}

/// Closes each outline of a cut with a fan. `rim` holds the ends of the edges in pairs, in the order of the new face.
void Close(Piece& piece, const std::vector<Corner>& rim, Vec3 outward, float samePoint) {
    const std::vector<size_t> outline = Outlines(rim, samePoint);
    std::vector<Vec4> sums(outline.size());
    for (size_t end = 0; end < rim.size(); ++end) sums[outline[end / 2]] += Vec4(rim[end].position, 1);
    for (size_t edge = 0; edge < outline.size(); ++edge) {
        Triangle face{rim[2 * edge], rim[2 * edge + 1], rim[2 * outline[edge]]};
        face[2].position = Vec3(sums[outline[edge]]) / sums[outline[edge]].w;
        for (Corner& corner : face) corner.normal = outward;
        piece.push_back(face);
    }
}

/// What lies behind the plane through `point` that faces `outward`.
Piece Behind(const Piece& piece, Vec3 point, Vec3 outward, float samePoint) {
    Piece kept;
    std::vector<Corner> rim, polygon;
    for (const Triangle& triangle : piece) {
        polygon.clear();
        std::optional<Corner> leaves, returns;
        for (size_t i = 0; i < 3; ++i) {
            const Corner &from = triangle[i], &to = triangle[(i + 1) % 3];
            const float here = Dot(from.position - point, outward), there = Dot(to.position - point, outward);
            if (here < 0) polygon.push_back(from);
            if ((here < 0) == (there < 0)) continue;
            polygon.push_back(Between(from, to, here / (here - there)));
            (here < 0 ? leaves : returns) = polygon.back();
        }
        for (size_t i = 2; i < polygon.size(); ++i) kept.push_back({polygon[0], polygon[i - 1], polygon[i]});
        if (leaves && returns) rim.insert(rim.end(), {*returns, *leaves});
    }
    Close(kept, rim, outward, samePoint);
    return kept;
}

/// Across the longest side, and askew.
Vec3 CutDirection(Vec3 size, RandomSource& random) {
    Vec3 direction;
    for (int axis = 0; axis < 3; ++axis) direction[axis] = random.Range(-0.5f, 0.5f);
    direction[size.x >= std::max(size.y, size.z) ? 0 : size.y >= size.z ? 1 : 2] = 1;
    return Normalized(direction);
}

void Move(Piece& piece, Vec3 offset) {
    for (Triangle& triangle : piece) {
        for (Corner& corner : triangle) corner.position += offset;
    }
}

/// How far the piece reaches along `direction`.
float Reach(const Piece& piece, Vec3 direction) {
    float low = kInfinity, high = -kInfinity;
    for (const Triangle& triangle : piece) {
        for (const Corner& corner : triangle) {
            const float along = Dot(corner.position, direction);
            low = std::min(low, along);
            high = std::max(high, along);
        }
    }
    return high - low;
}

}  // namespace

std::vector<MeshData> CutIntoPieces(const MeshData& mesh, int count, RandomSource& random) {
    constexpr float kSamePoint = 1e-4f;
    if (mesh.triangles.empty() || !mesh.HasSoundTriangles()) return {};
    if (std::ranges::any_of(mesh.vertices, [](Vec3 vertex) { return Bounded(vertex) != vertex; })) return {};

    // Far from the origin a float's step outgrows any tolerance, and cut points that should meet no longer
    // do; so the cuts are made about the mesh's own centre, with a tolerance that grows with its size.
    std::vector<Piece> pieces{ToPiece(mesh)};
    const Bounds all = BoundsOf(pieces[0]);
    Move(pieces[0], -all.center);
    const float samePoint = kSamePoint * std::max({all.size.x, all.size.y, all.size.z});

    std::vector<Bounds> bounds{BoundsOf(pieces[0])};
    while (std::ssize(pieces) < count) {
        const auto largest = std::ranges::max_element(bounds, {}, [](const Bounds& b) { return SqrMagnitude(b.size); });
        Piece& whole = pieces[largest - bounds.begin()];
        const Vec3 direction = CutDirection(largest->size, random);
        Piece back = Behind(whole, largest->center, direction, samePoint);
        Piece front = Behind(whole, largest->center, -direction, samePoint);
        if (back.empty() || front.empty()) break;
        // Where rounding keeps a side as long as the whole, cutting on would only pile up slivers on it.
        const float reach = Reach(whole, direction);
        if (!(Reach(back, direction) < reach && Reach(front, direction) < reach)) break;

        *largest = BoundsOf(back);
        whole = std::move(back);
        bounds.push_back(BoundsOf(front));
        pieces.push_back(std::move(front));
    }

    std::vector<MeshData> meshes;
    meshes.reserve(pieces.size());
    for (Piece& piece : pieces) {
        Move(piece, all.center);
        meshes.push_back(ToMesh(piece));
    }
    return meshes;
}
