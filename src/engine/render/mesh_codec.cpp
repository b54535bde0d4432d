/*
 * Reads meshes from files, as one shape or a list of shapes joined into a single mesh. Each part
 * is read into a `MeshPart`, which `Shape` turns into triangles and `AppendTo` places, tints and
 * optionally mirrors. A mesh reference may also name a primitive or an asset.
 */
#include "engine/render/builtin_names.h"
#include "engine/render/primitives.h"

namespace {

constexpr int kMaxSides = 128;

/// One number for all axes, or three.
struct Scale {
    Vec3 value = kOne;
};

/// One shape of a mesh in a file.
struct MeshPart : PrimitiveOptions, MeshData {
    static void Describe(Description<MeshPart>& d);

    MeshData Shape() const;
    void AppendTo(MeshData& data) const;

    std::optional<Primitive> shape;
    std::vector<Vec2> lathe;
    std::vector<Vec2> prism;
    bool flat = false;
    bool mirror = false;
    Vec3 position;
    Quat rotation;
    Scale scale;
    Color color;
};

}  // namespace

template <>
struct Codec<Scale> {
    static void Load(Scale& scale, const Source& source) {
        // A single 2 becomes (2, 2, 2).
        scale.value = source.json().IsNumber() ? Vec3(Read<float>(source)) : Read<Vec3>(source);
    }
};

void MeshPart::Describe(Description<MeshPart>& d) {
    d.Field("shape", &MeshPart::shape)
        .Field("sides", &MeshPart::sides)
        .Field("ratio", &MeshPart::ratio)
        .Field("lathe", &MeshPart::lathe)
        .Field("prism", &MeshPart::prism)
        .Field("vertices", &MeshPart::vertices)
        .Field("normals", &MeshPart::normals)
        .Field("colors", &MeshPart::colors)
        .Field("uv", &MeshPart::uv)
        .Field("triangles", &MeshPart::triangles)
        .Field("flat", &MeshPart::flat)
        .Field("mirror", &MeshPart::mirror)
        .Field("position", &MeshPart::position)
        .Field("rotation", &MeshPart::rotation)
        .Field("scale", &MeshPart::scale)
        .Field("color", &MeshPart::color);
}

MeshData MeshPart::Shape() const {
    // Checked before the kind of shape is known, so a bad value is refused even where the shape
    // does not use it.
    if (sides && (*sides < 3 || *sides > kMaxSides)) throw Error("sides must be from 3 to {}", kMaxSides);
    if (ratio && *ratio != Clamp01(*ratio)) throw Error("ratio must be from 0 to 1");
    // Each source that is present counts as 1, so none at all is refused just as two are.
    if (shape.has_value() + !lathe.empty() + !prism.empty() + !vertices.empty() != 1) {
        throw Error("expected exactly one of shape, lathe, prism and vertices");
    }
    // Passes the part as its `PrimitiveOptions` base, which carries `sides` and `ratio`.
    if (shape) return MakePrimitive(*shape, *this);
    if (!lathe.empty()) return MakeLathe(lathe, sides.value_or(kUsualSides));
    if (!prism.empty()) return MakePrism(prism);

    // Copies only the `MeshData` base, since this method is const and the normals may have to be
    // added.
    MeshData data = static_cast<const MeshData&>(*this);
    if (!data.HasSoundTriangles()) throw Error("the triangles do not fit the vertices");
    if (normals.empty()) data.RecalculateNormals();
    return data;
}

void MeshPart::AppendTo(MeshData& data) const {
    const MeshData part = flat ? Faceted(Shape()) : Shape();
    const Mat4 place = Compose(position, rotation, scale.value);
    data.Append(part, place, color);
    // The flip is applied after the placement, so it mirrors across the mesh's own x = 0 plane: a
    // part at x = 3 gets a twin at x = -3. `Append` corrects the twin's winding.
    if (mirror) data.Append(part, Compose(kZero, Quat(), {-1, 1, 1}) * place, color);
}

void Codec<MeshData>::Load(MeshData& data, const Source& source) {
    data.Clear();
    // Reading and appending both happen inside `Try`, so errors thrown by `Shape` arise there,
    // with the part's own source at hand.
    const auto add = [&](const Source& part) { part.Try([&] { Read<MeshPart>(part).AppendTo(data); }); };
    if (source.json().IsArray()) {
        source.ForEachItem(add);
    } else {
        add(source);
    }
}

void Codec<Ref<Mesh>>::Load(Ref<Mesh>& mesh, const Source& source) {
    // Shapes written in place make a new mesh for each reference. For names, primitives are tried
    // before assets, so a primitive's name hides an asset that shares it.
    if (source.json().IsObject() || source.json().IsArray()) {
        mesh = MakeRef<Mesh>(Read<MeshData>(source));
    } else if (const std::optional<Primitive> shape = ValueNamed<Primitive>(source.json())) {
        mesh = PrimitiveMesh(*shape);
    } else {
        mesh = detail::LoadRecord(source, KindOf<Mesh>(), nullptr).As<Mesh>();
    }
}
