/*
 * Checks how glTF models are decoded, placed, drawn and found by name. Two tests instantiate a
 * decoded arm and read picture colours at world positions: red where the arm is, black where it is
 * not. The others compare node matrices, count live handles after refused models, and load clips
 * from a bundle written to disk. Damage is done to the model's JSON text before decoding, so those
 * tests depend on its exact spelling.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/ranges.h>

#include "engine/animation/animation.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/bundle.h"
#include "engine/io/files.h"
#include "support/arm_model.h"
#include "support/stage.h"

namespace {

using Models = StageTest;

TEST_F(Models, ACopyOfASkinnedModelFollowsItsOwnBones) {
    camera->transform()->SetPosition({0, 0, 10});
    camera->transform()->SetEulerAngles({0, 180, 0});
    camera->ambientLight = kBlack;
    Show(R"({"rotation": [0, 180, 0], "components": [{"kind": "Light"}]})");
    for (const FileContent& content : {ArmModel().Decode(), ArmModel().DecodeBinary()}) {
        const Handle<SceneObject> arm = Instantiate(content.root);
        EXPECT_THAT(Picture().AtWorld({0, 1.8f, 0}), IsColor(kRed));

        const Ref<AnimationClip> clip = content.assets.back().As<AnimationClip>();
        EXPECT_EQ(std::tuple(clip->name, clip->length, clip->loop), std::tuple("bend", 1, false));
        // The sample at the end of the one-second clip is a quaternion stored as x, y, z, w;
        // SetLocalRotation takes w first, hence the reordering.
        const Vec4 bent = clip->tracks[0].Sample(1);
        arm->transform()->Find(clip->tracks[0].path)->SetLocalRotation({bent.w, bent.x, bent.y, bent.z});
        const Picture picture;
        // The bend is a quarter turn about height 1: the point 0.8 above it, at (0, 1.8), swings
        // to 0.8 beside it, at (0.8, 1). The old place must turn black, which fails if the mesh
        // ignores this copy's bones.
        EXPECT_THAT(picture.AtWorld({0, 1.8f, 0}), IsColor(kBlack));
        EXPECT_THAT(picture.AtWorld({0.8f, 1, 0}), IsColor(kRed));
        // Hides this arm, or it would still be in the next round's pictures.
        arm->SetActive(false);
    }
}

TEST_F(Models, AModelWithoutASkinIsDrawnByAPlainRenderer) {
    camera->transform()->SetPosition({0, 0, 10});
    camera->transform()->SetEulerAngles({0, 180, 0});
    camera->ambientLight = kBlack;
    Show(R"({"rotation": [0, 180, 0], "components": [{"kind": "Light"}]})");
    ArmModel model;
    // Both the node's skin and the vertices' joints and weights go. erase() throws if find()
    // returns npos, so a changed spelling in ArmModel fails the test instead of leaving the skin
    // in.
    for (const std::string_view skin : {R"(, "skin": 0)", R"(, "JOINTS_0": 2, "WEIGHTS_0": 3)"}) {
        model.json.erase(model.json.find(skin), skin.size());
    }
    const Handle<SceneObject> arm = Instantiate(model.Decode().root);
    EXPECT_TRUE(arm->GetInChildren<MeshRenderer>() && !arm->GetInChildren<SkinnedMeshRenderer>());
    const Picture picture;
    EXPECT_THAT(picture.AtWorld({0, 1.8f, 0}), IsColor(kRed));
    EXPECT_THAT(picture.AtWorld({0.3f, 1.8f, 0}), IsColor(kBlack));
}

TEST_F(Models, ANodeStandsAlikeByItsMatrixAndByItsParts) {
    // Decodes a model whose only node is the given JSON and returns that node's world matrix,
    // taken from the first child of the instantiated root.
    const auto placed = [&](const std::string& node) {
        const std::string json =
            R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)" + node + "]}";
        Resolver resolver;
        const auto noFiles = [](std::string_view path) -> std::string { throw Error("there is no {}", path); };
        const Handle<Transform> root =
            Instantiate(DecodeModel({"n.gltf", AsBytes(json), resolver, noFiles}).root)->transform();
        return root->GetChild(0)->localToWorld();
    };
    const Vec3 position(1, 2, 3);
    const Quat rotation = Normalized(Quat(0.8f, 0.2f, 0.4f, -0.3f));
    // Mirrored scales are the hard case: a matrix with a negative determinant does not tell which
    // axis was flipped, so (-2, 3, 4) may come back as other parts. Comparing the final matrices
    // accepts any split that gives the same placement.
    for (const Vec3 scale : {Vec3(2, 3, 4), Vec3(-2, 3, 4), Vec3(2, 3, -4)}) {
        const Mat4 matrix = Compose(position, rotation, scale);
        const Mat4 byParts =
            placed(fmt::format(R"({{"translation": [{}], "rotation": [{}, {}, {}, {}], "scale": [{}]}})",
                               fmt::join(&position[0], &position[0] + 3, ", "), rotation.x, rotation.y, rotation.z,
                               rotation.w, fmt::join(&scale[0], &scale[0] + 3, ", ")));
        // The 16 numbers are written column after column, which is the order glTF reads.
        const Mat4 byMatrix =
            placed(fmt::format(R"({{"matrix": [{}]}})", fmt::join(&matrix[0][0], &matrix[0][0] + 16, ", ")));
        // Decoding mirrors x, so a translation of 1 stands at -1. Without this check, two results
        // that both lacked the mirroring would pass.
        EXPECT_THAT(Vec3(byParts[3]), IsNear(Vec3(-1, 2, 3)));
        for (int column = 0; column < 4; ++column) {
            EXPECT_THAT(Vec3(byMatrix[column]), IsNear(Vec3(byParts[column]))) << scale.x << scale.z;
        }
    }
}

TEST_F(Models, DamagedOnesAreRefusedAndLeaveNothing) {
    Step();
    const size_t objects = Service<HandleTable>().liveCount();
    // Pairs a piece of the sound model with its damaged form: among them a count far beyond the
    // data, a negative joint index, a path outside the model's folder, and JSON nested 100,000
    // deep, which could exhaust the stack of a recursive parser.
    const std::pair<std::string, std::string> damages[] = {
        {R"("count": 12)", R"("count": 4000000000)"},
        {R"("VEC3", "count": 6)", R"("VEC3", "count": 5)"},
        {R"("byteOffset": 96)", R"("byteOffset": 300)"},
        {R"("children": [2])", R"("children": [1])"},
        {R"("joints": [1, 2])", R"("joints": [1, -2])"},
        {R"("POSITION": 0)", R"("POSITION": 4)"},
        {R"("material": 0)", R"("material": 9)"},
        {R"("sampler": 0)", R"("sampler": 1)"},
        {R"("arm.bin")", R"("/etc/passwd")"},
        {R"("scenes")", R"("images": [{"bufferView": 1}], "textures": [{"source": 0}], "scenes")"},
        {R"({"loop": false})", std::string(100'000, '[') + std::string(100'000, ']')},
    };
    for (const auto& [sound, damaged] : damages) {
        ArmModel model;
        // replace() throws when the piece is not found, so no damage can be skipped unnoticed.
        model.json.replace(model.json.find(sound), sound.size(), damaged);
        EXPECT_NE(ErrorOf([&] { model.Decode(); }), "") << sound;
    }
    for (const size_t missing : {1, 316, 1000}) EXPECT_NE(ErrorOf([&] { ArmModel().DecodeBinary(missing); }), "");
    Step();
    EXPECT_EQ(Service<HandleTable>().liveCount(), objects);
}

TEST_F(Models, UnnamedClipsAnswerToTheirPlaceAndAMissingNameListsTheNamesThereAre) {
    // Two clips without names, of one and of two seconds, as other tools write them.
    std::string buffer;
    // Ten floats in 40 bytes: times 0 and 1, then the vectors (0, 0, 0) and (1, 1, 1) from byte 8,
    // then times 0 and 2 from byte 32. Both clips share the vectors, and the last time gives each
    // its length.
    for (const float number : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 2.0f})
        buffer.append(reinterpret_cast<const char*>(&number), sizeof(number));
    const std::string box = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "lid"}],
        "animations": [
            {"samplers": [{"input": 0, "output": 1}], "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]},
            {"samplers": [{"input": 2, "output": 1}], "channels": [{"sampler": 0, "target": {"node": 0, "path": "scale"}}]}],
        "buffers": [{"uri": "box.bin", "byteLength": 40}], "bufferViews": [{"buffer": 0, "byteLength": 40}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 2},
                      {"bufferView": 0, "byteOffset": 8, "componentType": 5126, "type": "VEC3", "count": 2},
                      {"bufferView": 0, "byteOffset": 32, "componentType": 5126, "type": "SCALAR", "count": 2}]})";
    const auto controller = [](std::string_view clip) {
        return fmt::format(R"({{"kind": "AnimatorController", "states": [{{"name": "open", "clip": "{}"}}]}})", clip);
    };
    Files::Write(writable / "bundle",
                 BundleFile::Compose(
                     {{"models/box.gltf", box},
                      {"models/box.bin", buffer},
                      {"monster/bat.json", R"({"name": "bat"})"},
                      {"monster/slime.json", R"({"name": "slime"})"},
                      {"opens.json", controller("models/box#1")},
                      {"misnamed.json", controller("models/box#walk")},
                      {"lost.json", R"({"template": "monster/slimy"})"},
                      {"player.json", R"({"components": [{"kind": "Animation", "clips": ["models/box#0"]}]})"}}));
    const Ref<Bundle> bundle = Bundle::Open(writable / "bundle");

    const auto clip = [&](std::string_view name) {
        return bundle->Load(KindOf<AnimationClip>(), name).asset.As<AnimationClip>();
    };
    ASSERT_TRUE(clip("models/box#0") && clip("models/box#1"));
    EXPECT_EQ(std::tuple(clip("models/box#0")->length, clip("models/box#1")->length), std::tuple(1, 2));
    // The bare model name gives the first clip.
    EXPECT_EQ(clip("models/box"), clip("models/box#0"));
    // A direct load of a place past the end gives null, whereas a controller that names an unknown
    // clip fails to load with an error, as checked below.
    EXPECT_FALSE(clip("models/box#2"));
    const auto opens = bundle->Load(KindOf<AnimatorController>(), "opens").asset.As<AnimatorController>();
    EXPECT_EQ(opens->states()[0].clip, clip("models/box#1"));

    EXPECT_THAT(ErrorOf([&] { bundle->Load(KindOf<AnimatorController>(), "misnamed"); }),
                HasSubstr(R"(there is no AnimationClip "models/box#walk"; models/box holds the AnimationClips 0, 1)"));
    EXPECT_THAT(ErrorOf([&] { bundle->Load(KindOf<SceneObject>(), "lost"); }),
                HasSubstr(R"(there is no template "monster/slimy"; monster/ holds bat, slime)"));
    const Handle<SceneObject> player = Instantiate(bundle->Load(KindOf<SceneObject>(), "player").object);
    EXPECT_THAT(ErrorOf([&] { player->Get<Animation>()->Play("walk"); }), HasSubstr("has no clip \"walk\"; it has 0"));
}

}  // namespace
