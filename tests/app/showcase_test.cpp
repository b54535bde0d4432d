/*
 * Packs one scene with a model, material, mesh, particles, a line and canvas text, loads it by
 * name and judges it by the rendered pixels. The JSON fixes where things stand, and the test
 * samples the same world positions, so moving an object means moving its sample too.
 */
#include "resources/manager.h"
#include "support/arm_model.h"
#include "support/stage.h"

namespace {

constexpr const char* kShowcase = R"({"children": [
    {"name": "sun", "rotation": [30, 20, 0], "components": [{"kind": "Light", "intensity": 0.7}]},
    {"name": "arm", "template": "models/arm", "rotation": [0, 180, 0], "scale": 1.5, "position": [0, -1, 0],
     "components": [{"kind": "Animation", "clips": ["models/arm#bend"], "playAutomatically": true}]},
    {"name": "floor", "position": [0, -4.5, 0], "scale": [4, 1, 1], "components": [
        {"kind": "MeshRenderer", "mesh": "Quad", "material": "materials/tiles"}]},
    {"name": "slime", "position": [1.6, -1, 0], "rotation": [15, 200, 0], "scale": 1.5, "components": [
        {"kind": "MeshRenderer", "color": "#6C4", "mesh": "meshes/slime"}]},
    {"name": "fire", "position": [-1.5, -3, 0], "components": [
        {"kind": "ParticleSystem", "material": "Additive", "shape": "Cone", "radius": 0.1, "rate": 80,
         "startSize": [0.5, 0.9], "sizeOverLifetime": [[0, 1], [1, 0.3]], "colorOverLifetime": ["#F82", "#F200"]}]},
    {"name": "sparks", "position": [1.5, -2.8, 0], "components": [
        {"kind": "ParticleSystem", "material": "Additive", "form": "Stretched", "rate": 90, "startSpeed": [1, 3],
         "startSize": 0.1, "startLifetime": 0.4, "gravity": 3, "startColor": "#8CF"}]},
    {"name": "bolt", "components": [{"kind": "LineRenderer", "startColor": "#0FF", "endColor": "#0FF",
        "positions": [[-2, 2.5, 0], [0, 3, 0], [2, 2.5, 0]]}]},
    {"name": "ui", "rect": {}, "components": [{"kind": "Canvas"}], "children": [
        {"name": "chinese", "rect": {"anchoredPosition": [-180, 560], "sizeDelta": [300, 100]},
         "components": [{"kind": "Text", "text": "开始游戏", "fontSize": 64, "color": "#FF0"}]},
        {"name": "english", "rect": {"anchoredPosition": [180, 560], "sizeDelta": [300, 100]},
         "components": [{"kind": "Text", "text": "Start", "fontSize": 64}]}]}]})";

using Showcase = StageTest;

TEST_F(Showcase, PackedContentOfEveryKindIsSeen) {
    const ArmModel arm;
    // References in the JSON drop the "assets/" prefix and the extension: "models/arm" is met by
    // assets/models/arm.gltf.
    Supply({{"assets/showcase.json", kShowcase},
            {"assets/models/arm.gltf", arm.json},
            {"assets/models/arm.bin", arm.buffer},
            {"assets/pictures/tile.png", TwoByTwo()->EncodePng()},
            {"assets/materials/tiles.json", R"({"kind": "Material", "shader": "Unlit", "properties": {"_Tiling": [4, 1],
                "_MainTex": {"picture": "pictures/tile", "wrap": "Repeat", "filter": "Point"}}})"},
            {"assets/meshes/slime.json", R"({"kind": "Mesh", "parts": [{"shape": "Dome", "scale": [1, 1.4, 1]},
                {"shape": "Sphere", "position": [0.18, 0.35, 0.38], "scale": 0.14, "color": "#111", "mirror": true}]})"}});
    Instantiate(Res::Manager::LoadTemplate("showcase", nullptr, false));
    Step();
    // Taken before the clip has moved far: the arm is still upright here, 2.7 above its base at y
    // = -1, or 1.8 model units at scale 1.5.
    EXPECT_GT(Picture().AtWorld({0, 1.7f, 0}).r, 0.9f);

    // Gives the clip time to bend the arm and the emitters time to fill.
    Advance(1.2);
    const Picture picture;
    // The arm has left its upright place for the side, so black here and red at the next point
    // together show the bend.
    EXPECT_THAT(picture.AtWorld({0, 1.7f, 0}), IsColor(kBlack));
    EXPECT_GT(picture.AtWorld({-1.2f, 0.5f, 0}).r, 0.9f);
    // The slime's green is 0.8 before lighting, hence a threshold instead of an exact colour.
    EXPECT_GT(picture.AtWorld({1.6f, -0.2f, 0}).g, 0.6f);
    EXPECT_GT(picture.AtWorld({-1.5f, -2.8f, 0}).r, 0.9f);
    // Halfway along the bolt's second segment, from (0, 3) to (2, 2.5).
    EXPECT_THAT(picture.AtWorld({1, 2.75f, 0}), IsColor(Color{0, 1, 1}));
    EXPECT_THAT(picture.AtWorld({1.25f, -4.75f, 0}), IsColor(kRed));
    // Glyph shapes leave no single pixel certain, so matching pixels are counted, yellow in the
    // left region and white in the right.
    EXPECT_GT(picture.Count({0, 1170, 375, 110}, Color{1, 1, 0}), 2000);
    EXPECT_GT(picture.Count({375, 1170, 375, 110}, kWhite), 800);
}

}  // namespace
