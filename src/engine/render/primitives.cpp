/*
 * Generates the built-in shapes as mesh data from a few builders: flat grids turned into boxes,
 * profiles spun around the y axis, and outlines extruded along z. MakePrimitive picks the builder
 * and the usual values for a shape, and PrimitiveMesh keeps one shared mesh for each shape. Hard
 * edges come from repeated vertices, since a vertex carries a single normal.
 */
#include "engine/render/primitives.h"

#include <glm/common.hpp>

namespace {

using Profile = std::vector<Vec2>;

Vec2 OnCircle(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

void AddArc(Profile& profile, Vec2 center, float radius, float from, float to, int steps) {
    // Includes both ends, so it adds steps + 1 points.
    for (int i = 0; i <= steps; ++i) profile.push_back(center + OnCircle(from + (to - from) * i / steps) * radius);
}

/// Joins rows of `columns` vertices each, which run to the right and follow each other upward.
void AddGrid(MeshData& data, int first, int columns, int rows) {
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            // With 3 columns and `first` 0, the second cell of the first row has a = 1 and b = 4,
            // giving the triangles 1, 4, 5 and 1, 5, 2.
            const int a = first + row * columns + column, b = a + columns;
            // Rows in the same place, as a repeated profile point makes them, have no area between
            // them.
            if (data.vertices[a] == data.vertices[b] && data.vertices[a + 1] == data.vertices[b + 1]) continue;
            data.triangles.insert(data.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
}

/// A square of side 1 that faces a camera looking along z, with lines at those distances from its middle.
MeshData Face(std::span<const float> lines, float depth) {
    MeshData face;
    for (const float y : lines) {
        for (const float x : lines) {
            face.vertices.emplace_back(x, y, depth);
            face.normals.push_back(-kForward);
            face.uv.emplace_back(x + 0.5f, y + 0.5f);
        }
    }
    AddGrid(face, 0, static_cast<int>(lines.size()), static_cast<int>(lines.size()));
    return face;
}

constexpr float kEdges[] = {-0.5f, 0.5f};

MeshData Turned(const MeshData& data, std::initializer_list<Vec3> turns) {
    MeshData all;
    for (const Vec3 angles : turns) all.Append(data, Compose(kZero, Euler(angles), kOne));
    return all;
}

MeshData Box(std::span<const float> lines) {
    // Four turns about y make the sides, and two about x the top and bottom. The faces share no
    // vertices, so each keeps its own normals and texture.
    return Turned(Face(lines, -0.5f), {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}});
}

MeshData RoundedBox(float ratio) {
    // A ratio of 0.25 gives a radius of 0.125 and a core reaching to 0.375. The minimum keeps the
    // radius above 0; otherwise vertices would coincide with the core and have no direction for a
    // normal.
    const float radius = std::max(ratio, 0.01f) / 2, core = 0.5f - radius;
    MeshData box = Box(std::array{-0.5f, -core, core, 0.5f});
    for (size_t i = 0; i < box.vertices.size(); ++i) {
        // The nearest point of the inner core. Vertices over the flat part of a face stay where
        // they are, while those at edges and corners are drawn in: the corner at 0.5 moves to
        // about 0.447 on each axis.
        const Vec3 inside = glm::clamp(box.vertices[i], -core, core);
        box.normals[i] = Normalized(box.vertices[i] - inside);
        box.vertices[i] = inside + box.normals[i] * radius;
    }
    return box;
}

/// A flat lathe, with its texture laid on from above.
MeshData FlatRing(float hole, int sides) {
    // The profile runs inward from the rim, which makes the normals point up. A hole of 0 closes
    // the ring into a disc.
    MeshData ring = MakeLathe(Profile{{0.5f, 0}, {hole / 2, 0}}, sides);
    for (size_t i = 0; i < ring.uv.size(); ++i) ring.uv[i] = Vec2(ring.vertices[i].x, ring.vertices[i].z) + 0.5f;
    return ring;
}

Profile Tube(float top) {
    // The rim point appears twice, so one row takes the cap's normal and the other the wall's. A
    // top of 0 ends in a tip and needs no upper cap.
    Profile profile{{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {top / 2, 0.5f}};
    if (top > 0) profile.insert(profile.end(), {{top / 2, 0.5f}, {0, 0.5f}});
    return profile;
}

Profile Curved(Primitive shape, int sides, float hole) {
    const int quarter = std::max(sides / 4, 1);
    Profile profile;
    if (shape == Primitive::Sphere) {
        AddArc(profile, {}, 0.5f, -90, 90, std::max(sides / 2, 2));
    } else if (shape == Primitive::Dome) {
        // The rim comes once here and again as the arc's first point, which keeps the edge between
        // base and dome sharp.
        profile = {{0, 0}, {0.5f, 0}};
        AddArc(profile, {}, 0.5f, 0, 90, quarter);
    } else if (shape == Primitive::Capsule) {
        // The wall is the single band between the two arcs. The whole is 2 high and 1 wide.
        AddArc(profile, {0, -0.5f}, 0.5f, -90, 0, quarter);
        AddArc(profile, {0, 0.5f}, 0.5f, 0, 90, quarter);
    } else {
        // With a hole of 0.6 the tube's centre is 0.4 from the axis and its radius 0.1, so it
        // reaches from 0.3 to 0.5.
        AddArc(profile, {(1 + hole) / 4, 0}, (1 - hole) / 4, -180, 180, 8);
    }
    return profile;
}

Profile StarOutline(int points, float notch) {
    Profile outline;
    // Runs clockwise from the top, tips at radius 0.5 alternating with notches. Five points give
    // ten corners, 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i)
        outline.push_back(OnCircle(90 - 180.0f * i / points) * (i % 2 ? notch : 1) / 2.0f);
    return outline;
}

}  // namespace

// Spins a profile of (radius, height) points around the y axis. A profile that runs upward gets
// outward normals. `sides` must be at least 1, as the angles are divided by it.
MeshData MakeLathe(std::span<const Vec2> profile, int sides) {
    MeshData data;
    const int rows = static_cast<int>(profile.size());
    for (int row = 0; row < rows; ++row) {
        const Vec2 point = profile[row];
        // Adds the directions of the segments before and after the point, which smooths the normal
        // between them. At an end, or beside a repeated point, one of them is zero and the other
        // alone decides.
        const Vec2 along = Normalized(point - profile[std::max(row - 1, 0)]) +
                           Normalized(profile[std::min(row + 1, rows - 1)] - point);
        // One column more than there are sides: the last repeats the first one's place but has u =
        // 1 instead of 0, so the texture does not run backward across the seam. The remainder
        // makes both positions exactly equal.
        for (int side = 0; side <= sides; ++side) {
            const Vec2 out = OnCircle(360.0f * (side % sides) / sides);
            data.vertices.emplace_back(out.x * point.x, point.y, out.y * point.x);
            data.normals.push_back(Normalized(Vec3(out.x * along.y, -along.x, out.y * along.y)));
            data.uv.emplace_back(float(side) / sides, float(row) / std::max(rows - 1, 1));
        }
    }
    AddGrid(data, 0, sides + 1, rows);
    return data;
}

// Each edge of the outline adds 12 vertices: a triangle on each end and two for the wall. The ends
// are fans around the origin, so every edge must be visible from there. No vertex is shared, which
// gives flat normals.
MeshData MakePrism(std::span<const Vec2> outline) {
    MeshData data;
    const auto add = [&](Vec2 point, float z) {
        data.triangles.push_back(static_cast<int>(data.vertices.size()));
        data.vertices.emplace_back(point, z);
        data.uv.push_back(point + 0.5f);
    };
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        for (const Vec2 point : {Vec2(), a, b}) add(point, -0.5f);
        // Swapping `a` and `b` reverses the winding, so this end faces the other way.
        for (const Vec2 point : {Vec2(), b, a}) add(point, 0.5f);
        for (const Vec3 corner : {Vec3(a, -1), Vec3(a, 1), Vec3(b, 1), Vec3(a, -1), Vec3(b, 1), Vec3(b, -1)}) {
            add(corner, corner.z / 2);
        }
    }
    data.RecalculateNormals();
    return data;
}

// Gives each triangle corner a vertex of its own, so that the recalculated normals are flat.
// Texture coordinates and colours are carried over only if there is one for each vertex.
MeshData Faceted(const MeshData& smooth) {
    MeshData data;
    for (const int index : smooth.triangles) {
        data.triangles.push_back(static_cast<int>(data.vertices.size()));
        data.vertices.push_back(smooth.vertices[index]);
        if (smooth.uv.size() == smooth.vertices.size()) data.uv.push_back(smooth.uv[index]);
        if (smooth.colors.size() == smooth.vertices.size()) data.colors.push_back(smooth.colors[index]);
    }
    data.RecalculateNormals();
    return data;
}

MeshData MakePrimitive(Primitive shape, const PrimitiveOptions& options) {
    const int sides = options.sides.value_or(kUsualSides);
    // What the ratio means depends on the shape: the rounding of a cube, a hole, a cylinder's top
    // or a star's notches. For a star, `sides` counts the points.
    const auto ratio = [&](float usual) { return options.ratio.value_or(usual); };
    switch (shape) {
        case Primitive::Cube: return Box(kEdges);
        case Primitive::RoundedCube: return RoundedBox(ratio(0.25f));
        case Primitive::Sphere:
        case Primitive::Dome:
        case Primitive::Capsule:
        case Primitive::Torus: return MakeLathe(Curved(shape, sides, ratio(0.6f)), sides);
        case Primitive::Cylinder: return MakeLathe(Tube(ratio(1)), sides);
        case Primitive::Cone: return MakeLathe(Tube(0), sides);
        case Primitive::Pyramid: return Faceted(MakeLathe(Tube(0), options.sides.value_or(4)));
        case Primitive::Gem:
            return Faceted(MakeLathe(Profile{{0, -0.5f}, {0.5f, 0}, {0, 0.5f}}, options.sides.value_or(6)));
        case Primitive::Star: return MakePrism(StarOutline(options.sides.value_or(5), ratio(0.5f)));
        case Primitive::Quad: return Face(kEdges, 0);
        case Primitive::Plane: return Turned(Face(kEdges, 0), {{90, 0, 0}});
        case Primitive::Disc: return FlatRing(0, options.sides.value_or(2 * kUsualSides));
        case Primitive::Ring: return FlatRing(ratio(0.8f), options.sides.value_or(2 * kUsualSides));
    }
    return {};
}

const Ref<Mesh>& PrimitiveMesh(Primitive shape) {
    struct Shared {
        std::array<Ref<Mesh>, EnumNames(Primitive{}).size()> meshes;
    };
    // Made at the first request and then shared by all callers, so an edit to it would show
    // wherever the shape is used. The shape's value is the index, so values must run from 0
    // without gaps.
    Ref<Mesh>& mesh = Service<Shared>().meshes[static_cast<size_t>(shape)];
    if (!mesh) {
        mesh = MakeRef<Mesh>(MakePrimitive(shape));
        mesh->name = NameOf(shape);
    }
    return mesh;
}
