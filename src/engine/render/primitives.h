#pragma once

#include "engine/render/mesh.h"

/// Each fills the cube of side 1 about the origin, or a flat part of it; only the capsule is 2 high.
/// The quad faces a camera that looks along z, and the plane, disc and ring face up.
enum class Primitive {
    Cube,
    RoundedCube,
    Sphere,
    Dome,
    Capsule,
    Cylinder,
    Cone,
    Pyramid,
    Gem,
    Torus,
    Star,
    Quad,
    Plane,
    Disc,
    Ring
};
constexpr auto EnumNames(Primitive) {
    return NumberedNames("Cube", "RoundedCube", "Sphere", "Dome", "Capsule", "Cylinder", "Cone", "Pyramid", "Gem",
                         "Torus", "Star", "Quad", "Plane", "Disc", "Ring");
}

constexpr int kUsualSides = 16;

struct PrimitiveOptions {
    /// How many faces go round it, or how many points a star has.
    std::optional<int> sides;
    /// The second radius as a fraction of the first: a cylinder's top, the hole of a ring or a torus,
    /// a star's notches, the corners of a rounded cube.
    std::optional<float> ratio;
};

MeshData MakePrimitive(Primitive shape, const PrimitiveOptions& options = {});
/// The one mesh that all plain copies of the shape share.
const Ref<Mesh>& PrimitiveMesh(Primitive shape);

/// The solid that an outline in the x-y plane makes from z = -0.5 to 0.5. The outline runs clockwise,
/// and all of it can be seen from the origin.
MeshData MakePrism(std::span<const Vec2> outline);
/// The solid that a line of (radius, height) points, from the bottom up, makes when it is turned about
/// the y axis. A point that is given twice makes a sharp edge.
MeshData MakeLathe(std::span<const Vec2> profile, int sides);
/// Gives each triangle corners of its own, so that its edges show.
MeshData Faceted(const MeshData& smooth);
