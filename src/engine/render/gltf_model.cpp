/*
 * Builds a template of scene objects, with meshes, materials and clips, from a glTF file.
 * `DecodeModel` makes the root object and `Build` fills it in a fixed order: textures, materials,
 * meshes, nodes, renderers, clips. Later steps look up the results of earlier ones by their index
 * in the file, so the order matters. Positions, normals, rotations, matrices and animation keys
 * all go through the same mirroring, and they must keep agreeing with each other for skins and
 * clips to fit.
 */
#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <numeric>

#include "engine/animation/animation_clip.h"
#include "engine/render/formats.h"
#include "engine/render/gltf_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/templates.h"

// The format's space is right-handed. Mirroring x brings a model into ours, still facing along z.

namespace {

constexpr Vec3 kMirror(-1, 1, 1);
// Mirroring x keeps the sense of turns about x and reverses those about y and z. As a quaternion
// in the order x, y, z, w, that negates y and z.
constexpr Vec4 kMirrorRotation(1, -1, -1, 1);

// The mirror is its own inverse, so this takes a point back to the file's space, applies the
// matrix there and mirrors the result. A translation of (3, 0, 0) becomes (-3, 0, 0), while a
// plain scale stays as it was.
Mat4 Mirrored(const Mat4& matrix) {
    const Mat4 mirror = Compose(kZero, Quat(), kMirror);
    return mirror * matrix * mirror;
}

/// Where a list in the file is too short, `value` stays.
Vec4 Numbers(std::span<const double> numbers, Vec4 value) {
    // Numbers after the fourth are ignored. A list of 0.5 and 0.2 over a `value` of ones gives
    // (0.5, 0.2, 1, 1).
    for (int i = 0; i < std::min<int>(numbers.size(), 4); ++i) value[i] = static_cast<float>(numbers[i]);
    return value;
}

/// The format's colours are linear; ours are as they are shown.
Color Shown(Vec4 linear) {
    // Negative parts are raised to zero first, as a fractional power of them is undefined. A
    // linear 0.5 becomes about 0.73; alpha is no brightness and passes unchanged.
    const Vec3 shown = glm::pow(glm::max(Vec3(linear), 0.0f), Vec3(1 / 2.2f));
    return {shown.x, shown.y, shown.z, linear.w};
}

void Place(Transform& transform, const tinygltf::Node& node) {
    // A node gives either a matrix of 16 numbers or separate parts. Parts that are absent keep the
    // defaults passed here: no turn, no offset and a scale of one.
    if (node.matrix.size() != 16) {
        const Vec4 turn = Numbers(node.rotation, {0, 0, 0, 1}) * kMirrorRotation;
        transform.SetLocalPosition(Vec3(Numbers(node.translation, {})) * kMirror);
        // The file puts w last, while the rotation is built with w first.
        transform.SetLocalRotation({turn.w, turn.x, turn.y, turn.z});
        transform.SetLocalScale(Numbers(node.scale, Vec4(1)));
        return;
    }
    Mat4 matrix;
    // The file lists the matrix column by column, which is also how `Mat4` is indexed. Each
    // subspan runs on to the end of the list, but `Numbers` takes just the first four.
    for (int i = 0; i < 4; ++i) matrix[i] = Numbers(std::span(node.matrix).subspan(4 * i), {});
    matrix = Mirrored(matrix);
    const Vec3 x = matrix[0], y = matrix[1], z = matrix[2];
    transform.SetLocalPosition(matrix[3]);
    transform.SetLocalRotation(LookRotation(Normalized(z), Normalized(y)));
    // The columns' lengths are the scale. A rotation cannot express a mirrored matrix, so the sign
    // goes to x: with columns (-2, 0, 0), (0, 1, 0) and (0, 0, 1), the product is -2 and the scale
    // is (-2, 1, 1).
    transform.SetLocalScale({std::copysign(Magnitude(x), Dot(x, Cross(y, z))), Magnitude(y), Magnitude(z)});
}

// Holds what one decoding has made so far. `model_` refers into `file_`, so `file_` has to be
// declared before it, and a copied or moved builder would still refer to the old one.
class ModelBuilder {
public:
    explicit ModelBuilder(const AssetFile& file) : file_(file), model_(file_.model), nodes_(model_.nodes.size()) {}

    std::vector<Ref<Asset>> Build(Handle<SceneObject> root);

private:
    struct Node {
        Handle<Transform> transform;
        // The names from below the root down to this node, joined by slashes, such as "hip/leg".
        // It is empty for the root itself.
        std::string path;
    };
    // One primitive of a mesh in the file. The material is null where the primitive names none.
    struct Piece {
        Ref<Mesh> mesh;
        Ref<Material> material;
    };

    Ref<Texture> MakeTexture(const tinygltf::Texture& source) const;
    Ref<Material> MakeMaterial(const tinygltf::Material& source) const;
    MeshData ReadVertices(const tinygltf::Primitive& source) const;
    Piece MakePiece(const tinygltf::Primitive& source) const;
    Ref<AnimationClip> MakeClip(const tinygltf::Animation& source, size_t index) const;
    void AddNode(int index, const Node& parent);
    void AddRenderer(SceneObject& object, const Piece& piece, int skin) const;

    GltfFile file_;
    const tinygltf::Model& model_;
    // By the file's node index, with no transform for nodes that the scene does not reach. It gets
    // its full size at the start, because `AddNode` holds references into it while it recurses.
    std::vector<Node> nodes_;
    std::vector<Ref<Texture>> textures_;
    std::vector<Ref<Material>> materials_;
};

// Wrap and filter are set on the texture itself, so two textures that share a picture each decode
// their own copy.
Ref<Texture> ModelBuilder::MakeTexture(const tinygltf::Texture& source) const {
    Ref<Texture> texture = Texture::Decode(file_.Picture(source.source));
    // A texture without a sampler gets the parser's default one, which repeats and names no
    // filter. The horizontal wrap decides for both directions, and mirrored repeating becomes
    // plain repeating.
    const tinygltf::Sampler sampler = source.sampler < 0 ? tinygltf::Sampler() : At(model_.samplers, source.sampler);
    if (sampler.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) texture->wrap = TextureWrap::Repeat;
    if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) texture->filter = TextureFilter::Point;
    return texture;
}

// Needs `textures_` to be complete. Without factors in the file, the main colour is white and the
// emission black.
Ref<Material> ModelBuilder::MakeMaterial(const tinygltf::Material& source) const {
    const bool unlit = source.extensions.contains("KHR_materials_unlit");
    auto material = MakeRef<Material>(Shader::Builtin(unlit ? BuiltinShader::Unlit : BuiltinShader::Lit));
    const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
    material->name = source.name;
    material->SetMainColor(Shown(Numbers(surface.baseColorFactor, Vec4(1))));
    material->SetColor("_Emission", Shown(Numbers(source.emissiveFactor, {})));
    if (surface.baseColorTexture.index >= 0) material->SetMainTexture(At(textures_, surface.baseColorTexture.index));
    // This covers both MASK and BLEND, so cut-out materials are blended too.
    if (source.alphaMode != "OPAQUE") material->SetBlend(BlendMode::Alpha);
    if (source.doubleSided) material->SetCull(CullMode::Off);
    return material;
}

MeshData ModelBuilder::ReadVertices(const tinygltf::Primitive& source) const {
    // The second parameter is there just so that `T` can be deduced from it. An attribute that the
    // primitive lacks gives an empty list, and so adds nothing to the mesh.
    const auto read = [&]<class T>(const char* name, T) {
        const auto found = source.attributes.find(name);
        return found == source.attributes.end() ? std::vector<T>() : file_.Read<T>(found->second);
    };
    MeshData data;
    for (const Vec3 position : read("POSITION", Vec3())) data.vertices.push_back(position * kMirror);
    for (const Vec3 normal : read("NORMAL", Vec3())) data.normals.push_back(normal * kMirror);
    // The file measures v from the top of the picture, so 0.25 becomes 0.75.
    for (const Vec2 uv : read("TEXCOORD_0", Vec2())) data.uv.emplace_back(uv.x, 1 - uv.y);

    const auto colors = source.attributes.find("COLOR_0");
    // Colours may have three or four parts, and `Read` insists on the exact number, so the
    // accessor's type is looked at first. A mesh without colours takes the other branch and reads
    // none.
    if (colors != source.attributes.end() && At(model_.accessors, colors->second).type == TINYGLTF_TYPE_VEC3) {
        for (const Vec3 color : read("COLOR_0", Vec3())) data.colors.push_back(Shown({color, 1}));
    } else {
        for (const Vec4 color : read("COLOR_0", Vec4())) data.colors.push_back(Shown(color));
    }

    const std::vector<Vec4> joints = read("JOINTS_0", Vec4());
    for (const Vec4 weights : read("WEIGHTS_0", Vec4())) {
        // The number of weights stored so far is the index of this vertex, so this has to be read
        // before `emplace_back` adds one.
        const Vec4 moving = At(joints, std::ssize(data.boneWeights));
        BoneWeights& vertex = data.boneWeights.emplace_back(BoneWeights{.weights = weights});
        // `Floats` turned the joint numbers into floats; here they become integers again. They
        // count within the skin's list of joints, not the file's nodes, and so match the order of
        // `bones` in `AddRenderer`.
        for (int i = 0; i < 4; ++i) vertex.bones[i] = static_cast<uint16_t>(ToInt(moving[i]));
    }
    return data;
}

ModelBuilder::Piece ModelBuilder::MakePiece(const tinygltf::Primitive& source) const {
    if (source.mode != TINYGLTF_MODE_TRIANGLES) throw Error("only meshes of triangles are supported");
    MeshData data = ReadVertices(source);
    if (source.indices >= 0) {
        for (const float index : file_.Read<float>(source.indices)) data.triangles.push_back(ToInt(index));
    } else {
        // Without indices, each three vertices in a row form a triangle: six vertices give 0 to 5.
        data.triangles.resize(data.vertices.size());
        std::iota(data.triangles.begin(), data.triangles.end(), 0);
    }
    // This has to come before the swap, which reaches for `i + 2` without a check of its own.
    if (!data.HasSoundTriangles()) throw Error("the triangles of a mesh do not fit its vertices");
    // With x mirrored, the corners run the other way round against their normal. Swapping two of
    // them, (0, 1, 2) to (0, 2, 1), puts that right, and it is done before missing normals are
    // worked out from the corners.
    for (size_t i = 0; i < data.triangles.size(); i += 3) std::swap(data.triangles[i + 1], data.triangles[i + 2]);
    if (data.normals.empty()) data.RecalculateNormals();
    return {MakeRef<Mesh>(std::move(data)), source.material < 0 ? nullptr : At(materials_, source.material)};
}

// Needs the paths that `AddNode` fills in.
Ref<AnimationClip> ModelBuilder::MakeClip(const tinygltf::Animation& source, size_t index) const {
    Ref<AnimationClip> clip = MakeRef<AnimationClip>();
    // Other tools often leave clips unnamed; such a clip answers to its place among the file's clips.
    clip->name = source.name.empty() ? std::to_string(index) : source.name;
    // Clips loop unless the file's extra data holds a `loop` that is exactly false.
    clip->loop = !source.extras.Has("loop") || !(source.extras.Get("loop") == tinygltf::Value(false));
    for (const tinygltf::AnimationChannel& channel : source.channels) {
        const std::string& target = channel.target_path;
        // Morph weights, channels without a node and nodes outside the scene are passed over; the
        // last have no path to be found by.
        if (target == "weights" || channel.target_node < 0 || !At(nodes_, channel.target_node).transform) continue;
        const tinygltf::AnimationSampler& sampler = At(source.samplers, channel.sampler);
        AnimationTrack& track = clip->tracks.emplace_back();
        track.path = At(nodes_, channel.target_node).path;
        track.stepped = sampler.interpolation == "STEP";

        std::vector<Vec4> values;
        if (target == "rotation") {
            track.property = TrackProperty::Rotation;
            for (const Vec4 value : file_.Read<Vec4>(sampler.output)) values.push_back(value * kMirrorRotation);
        } else {
            track.property = target == "scale" ? TrackProperty::Scale : TrackProperty::Position;
            // Mirroring moves positions to the other side but leaves sizes alone, so scales keep
            // their sign.
            const Vec3 sign = target == "scale" ? kOne : kMirror;
            for (const Vec3 value : file_.Read<Vec3>(sampler.output)) values.emplace_back(value * sign, 0);
        }
        // A spline's keys stand between their two tangents, which are left out.
        const int perKey = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
        for (const float time : file_.Read<float>(sampler.input)) {
            // For a spline, key 0 takes value 0 * 3 + 1 = 1 and key 1 takes value 4; otherwise key
            // and value have the same index. The size is read before the key is added.
            track.keys.push_back({time, At(values, std::ssize(track.keys) * perKey + perKey / 2)});
        }
    }
    clip->Finish();
    return clip;
}

void ModelBuilder::AddNode(int index, const Node& parent) {
    const tinygltf::Node& source = At(model_.nodes, index);
    // This also ends a cycle: if node 2 holds 5 and 5 holds 2, the second visit to 2 throws. It
    // works because a node is entered in `nodes_` before its children are visited.
    if (nodes_[index].transform) throw Error("node {} has two parents", index);
    // Clips find their nodes by path.
    std::string name = source.name.empty() ? fmt::format("node{}", index) : source.name;
    // A slash within a name would read as a step in the path. The loop then keeps siblings apart:
    // a second "arm" that is node 7 becomes "arm_7".
    std::replace(name.begin(), name.end(), '/', '_');
    while (parent.transform->Find(name)) name += fmt::format("_{}", index);

    nodes_[index] = {NewTemplate(name, parent.transform)->transform(),
                     parent.path.empty() ? name : parent.path + "/" + name};
    Place(*nodes_[index].transform, source);
    for (const int child : source.children) AddNode(child, nodes_[index]);
}

void ModelBuilder::AddRenderer(SceneObject& object, const Piece& piece, int skin) const {
    if (skin < 0) {
        const Handle<MeshRenderer> renderer = object.Add<MeshRenderer>();
        renderer->mesh = piece.mesh;
        renderer->sharedMaterial = piece.material;
        return;
    }
    const tinygltf::Skin& source = At(model_.skins, skin);
    const Handle<SkinnedMeshRenderer> renderer = object.Add<SkinnedMeshRenderer>();
    // The bind poses belong to the skin, and a mesh may be worn with several.
    renderer->mesh = piece.mesh->bindPoses.empty() ? piece.mesh : MakeRef<Mesh>(piece.mesh->data());
    renderer->sharedMaterial = piece.material;
    // In the order of the skin's joints, as the vertices' bone numbers refer to it.
    for (const int joint : source.joints) renderer->bones.push_back(At(nodes_, joint).transform);
    // The first skin to wear the mesh writes into the one from `MakePiece`; later ones find its
    // poses filled and write into a copy.
    std::vector<Mat4>& poses = renderer->mesh->bindPoses;
    if (source.inverseBindMatrices >= 0) poses = file_.Read<Mat4>(source.inverseBindMatrices);
    // Leaves one pose for each bone, whatever number the file gave.
    poses.resize(source.joints.size());
    for (Mat4& pose : poses) pose = Mirrored(pose);
}

std::vector<Ref<Asset>> ModelBuilder::Build(Handle<SceneObject> root) {
    for (const auto& source : model_.textures) textures_.push_back(MakeTexture(source));
    for (const auto& source : model_.materials) materials_.push_back(MakeMaterial(source));
    // Textures are not listed by themselves; the materials refer to them.
    std::vector<Ref<Asset>> assets(materials_.begin(), materials_.end());
    std::vector<std::vector<Piece>> meshes;
    for (const tinygltf::Mesh& source : model_.meshes) {
        std::vector<Piece>& pieces = meshes.emplace_back();
        for (const tinygltf::Primitive& primitive : source.primitives) {
            assets.push_back(pieces.emplace_back(MakePiece(primitive)).mesh);
            assets.back()->name = source.name;
        }
    }

    // A file that names no default scene has -1 here, and its first scene is taken.
    for (const int node : At(model_.scenes, std::max(model_.defaultScene, 0)).nodes) AddNode(node, {root->transform()});
    // Renderers wait until the whole tree stands, because a skin may name joints anywhere in it. A
    // mesh of two primitives gives its object two renderers.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const tinygltf::Node& source = model_.nodes[i];
        if (!nodes_[i].transform || source.mesh < 0) continue;
        for (const Piece& piece : At(meshes, source.mesh)) {
            AddRenderer(*nodes_[i].transform->sceneObject(), piece, source.skin);
        }
    }
    for (size_t i = 0; i < model_.animations.size(); ++i) assets.push_back(MakeClip(model_.animations[i], i));
    return assets;
}

}  // namespace

FileContent DecodeModel(const AssetFile& file) {
    ModelBuilder builder(file);
    // "models/robot.glb" gives "robot". Without a slash, `npos + 1` is 0 and the whole path is
    // kept; without a dot, so is the whole name.
    const std::string_view name = file.path.substr(file.path.rfind('/') + 1);
    const Handle<SceneObject> root = NewTemplate(std::string(name.substr(0, name.rfind('.'))));
    try {
        return {builder.Build(root), root};
    } catch (const std::exception&) {
        // A half-built template would otherwise stay behind. A file that does not parse fails in
        // the builder's constructor, before there is a root.
        root->Destroy();
        throw;
    }
}
