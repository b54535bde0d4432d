/*
 * Draws small scenes and checks the pixels that come out, for meshes, sprites, lines, trails,
 * particles and the overlay. A test builds its scene with Show, AddQuad or Script, makes a Picture
 * of it, and then looks up colours at world points or counts pixels in a screen area. Making a
 * Picture draws the frame, so a bare Picture() stands where only the counters or the log matter. A
 * change made between two pictures has to show in the second one.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/pipeline.h"
#include "engine/render/primitives.h"
#include "engine/widgets/quads.h"
#include "support/stage.h"

namespace {

using Drawing = StageTest;

TEST_F(Drawing, ProjectionsAgreeWithThePicture) {
    // Scaled to 0.3, the sphere ends well short of half a unit above its centre, which is why the
    // second lookup must be black. The tilted camera shows errors that a view along an axis would
    // hide.
    Show(R"({"position": [1, 2, 3], "scale": 0.3, "components": [
        {"kind": "MeshRenderer", "mesh": "Sphere", "material": "Unlit", "color": "#F00"}]})");
    camera->transform()->SetPosition({-3, 6, -8});
    camera->transform()->SetEulerAngles({20, 15, 5});
    for (const bool orthographic : {true, false}) {
        camera->orthographic = orthographic;
        EXPECT_THAT(Picture().AtWorld({1, 2, 3}), IsColor(kRed));
        EXPECT_THAT(Picture().AtWorld({1, 2.5f, 3}), IsColor(kBlack));
        // The way back only reaches the same point if the screen point carries its depth as well
        // as x and y.
        EXPECT_THAT(camera->ScreenToWorldPoint(camera->WorldToScreenPoint({1, 2, 3})), IsNear(Vec3(1, 2, 3)));
    }
}

TEST_F(Drawing, EveryPrimitiveFacesOutward) {
    for (const EnumName& shape : EnumNames(Primitive{})) {
        const MeshData data = MakePrimitive(static_cast<Primitive>(shape.value));
        ASSERT_TRUE(data.HasSoundTriangles()) << shape.name;
        // Sums signed tetrahedra: each triangle adds a sixth of its first corner dotted with its
        // face vector. Triangles wound outwards give a positive total, while a shape turned inside
        // out gives a negative one.
        float volume = 0;
        for (size_t i = 0; i < data.triangles.size(); i += 3) {
            const auto corner = [&](size_t k) { return data.vertices[data.triangles[i + k]]; };
            const Vec3 face = Cross(corner(1) - corner(0), corner(2) - corner(0));
            // Compares the winding with the stored normal of the first corner. The small tolerance
            // lets through triangles without area, whose face vector is zero.
            ASSERT_GE(Dot(face, data.normals[data.triangles[i]]), -1e-6f) << shape.name;
            volume += Dot(corner(0), face) / 6;
        }
        // A flat shape encloses nothing, so zero has to pass.
        EXPECT_GE(volume, -1e-6f) << shape.name;
        // Lays the shapes out in rows of three. Value 4, for example, lands in column 1 and row 1,
        // at x = 1 * 1.8 - 1.8 = 0 and y = 4 - 1 * 2 = 2.
        Show(fmt::format(R"({{"position": [{}, {}, 0], "rotation": [-30, 25, 0], "scale": 1.1, "components": [
            {{"kind": "MeshRenderer", "mesh": "{}", "color": "#E94"}}]}})",
                         shape.value % 3 * 1.8 - 1.8, 4 - shape.value / 3 * 2, shape.name));
    }
    Show(R"({"rotation": [45, 35, 0], "components": [{"kind": "Light", "intensity": 0.7}]})");
    const Picture picture;
    // Both points lie on the shape with value 2, centred at (1.8, 4): one to its upper left,
    // towards the light, the other to its lower right.
    EXPECT_GT(picture.AtWorld({1.6f, 4.3f, 0}).r, picture.AtWorld({2, 3.7f, 0}).r + 0.2f);
}

TEST_F(Drawing, DepthLayersOrdersAndDistanceDecideWhatIsInFront) {
    const auto quad = [&](float z, Color color) {
        const Handle<MeshRenderer> renderer = AddQuad({0, 0, z}, color);
        renderer->sharedMaterial = Material::Builtin(BuiltinShader::Sprite);
        return renderer;
    };
    const Handle<MeshRenderer> near = quad(0, kRed), far = quad(1, kGreen);
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kRed));
    // A higher order beats distance, although this quad is still the farther one.
    far->sortingOrder = 1;
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kGreen));
    // The layer beats the order in turn: this quad's order is still below the other's 1. At half
    // alpha it blends over the green, giving 0.5 red and 0.5 green, which also proves that it is
    // drawn last.
    near->sortingLayer = SortingLayer::Named("OpaqueUpGround");
    near->color.a = 0.5f;
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(Color{0.5f, 0.5f, 0}));
    // A negative scale reverses the winding of the triangles on screen, and the quad must be drawn
    // all the same.
    AddQuad({0, 0, -1}, kBlue)->transform()->SetLocalScale({-1, 1, 1});
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kBlue));
}

TEST_F(Drawing, CopiesAreDrawnTogetherAndWhatIsOutOfViewIsNot) {
    // The blocks differ only in a property named as unread, and such a difference must not split
    // the fifty quads into several draw calls.
    for (int i = 0; i < 50; ++i) AddQuad({0, i * 0.05f, 0}, kRed)->propertyBlock().SetFloat("_Unread", float(i));
    // Calling material() gives a renderer a material of its own, which could not share the call of
    // the others. If this quad, far off to the side, or the one on layer 40 were drawn, the count
    // would rise above 1.
    AddQuad({100, 0, 0}, kRed)->material();
    const Handle<MeshRenderer> masked = AddQuad(kZero, kRed);
    masked->material();
    masked->sceneObject()->SetLayer(40);
    Picture();
    EXPECT_EQ(Graphics::Counters().drawCalls, 1);

    const Handle<MeshRenderer> special = AddQuad({0, -3, 0}, kWhite);
    PropertyBlock block;
    block.SetColor("_Color", kGreen);
    special->SetPropertyBlock(block);
    // The renderer must hold a copy of the block: clearing it here may not take the green away.
    block.Clear();
    AddQuad({2, -3, 0}, kWhite);
    const Picture picture;
    EXPECT_THAT(picture.AtWorld({0, -3, 0}), IsColor(kGreen));
    EXPECT_THAT(picture.AtWorld({2, -3, 0}), IsColor(kWhite));
}

TEST_F(Drawing, AnEditedMeshIsUploadedOnceAndAnUnsoundOneIsLeftOut) {
    // The chained assignment leaves the renderer and the local variable sharing one mesh, so the
    // edits below reach what is drawn.
    const Ref<Mesh> mesh = AddQuad(kZero, kRed)->mesh = MakeRef<Mesh>(MakePrimitive(Primitive::Quad));
    Picture();
    // Four calls of Edit before one picture must cost one upload. The total of 2 is the first
    // upload plus this one; the picture after that adds none.
    for (int i = 0; i < 4; ++i) mesh->Edit().vertices[i].y += 3;
    EXPECT_THAT(Picture().AtWorld({0, 3, 0}), IsColor(kRed));
    Picture();
    EXPECT_EQ(Graphics::Counters().meshUploads, 2);

    // The mesh has four vertices, so 4 is one past the last valid index. The mesh is then left out
    // of both pictures, but the error is logged once.
    mesh->Edit().triangles[0] = 4;
    EXPECT_THAT(Picture().AtWorld({0, 3, 0}), IsColor(kBlack));
    Picture();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("do not fit")));
}

TEST_F(Drawing, ShadersReadPropertiesAndABrokenOneIsLoggedOnce) {
    // The tint comes from the shader's own defaults and the level from the material. Green 0x80 is
    // 128/255, and doubled it passes 1 and is clamped to full green.
    const Handle<MeshRenderer> custom =
        Show(R"json({"components": [{"kind": "MeshRenderer", "mesh": "Quad", "material": {
        "properties": {"_Level": 2},
        "shader": {"properties": {"_Tint": "#008000"}, "fragment": [
            "uniform int _Level; uniform vec3 _Tint;",
            "void main() { fragColor = vec4(_Tint * float(_Level), 1.0); }"]}}}]})json")
            ->Get<MeshRenderer>();
    const Ref<Shader> broken = MakeRef<Shader>();
    broken->name = "shaders/broken";
    broken->fragment = {"void main() { oops }"};
    // Stands in front of the working quad, so the green below proves that a shader that fails to
    // compile draws nothing, not even something black.
    AddQuad({0, 0, -1}, kRed)->sharedMaterial = MakeRef<Material>(broken);
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kGreen));
    // A shader whose pass is "Shadow" has no part in the visible picture.
    custom->sharedMaterial->shader->pass = "Shadow";
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kBlack));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("shaders/broken")));
}

TEST_F(Drawing, TheOverlayKeepsItsOrderAndScissorAndSeesTextureUpdates) {
    // A row of this texture is three bytes long, not a multiple of four, so an upload that assumed
    // padded rows would misplace the texels.
    const Ref<Texture> atlas = MakeRef<Texture>(3, 2, PixelFormat::Alpha);
    atlas->filter = TextureFilter::Point;
    CollectingDraws().Add([&](DrawList& list) {
        // The callback is run for other draw lists too; without this check the quad would also be
        // added to those.
        if (!list.isOverlay()) return;
        // Centred at (30, 30) and 60 wide, the quad covers 0 to 60 on both axes, which makes 60 *
        // 60 = 3600 pixels.
        DrawCall call{PrimitiveMesh(Primitive::Quad), Material::Builtin(BuiltinShader::Widget), nullptr,
                      Compose({30, 30, 0}, Quat(), Vec3(60)), kBlue};
        list.Add({}, call);
        call.texture = atlas;
        call.tint = kRed;
        call.scissor = Rect{0, 0, 50, 100};
        list.Add({}, call);
    });
    // The red quad is added second but samples a texture nothing has been written to, so it must
    // leave all of the blue visible.
    EXPECT_EQ(Picture().Count({0, 0, 100, 100}, kBlue), 3600);
    atlas->SetPixels(1, 1, 2, 1, std::array<uint8_t, 2>{255, 255});
    // Each texel covers 20 by 30 pixels. The two that were set span x 20 to 60 and y 30 to 60; the
    // scissor cuts x at 50, which leaves 30 * 30 = 900.
    EXPECT_EQ(Picture().Count({20, 30, 100, 100}, kRed), 900);
    // Starting at column 2, two texels would end at column 4 of a texture three wide, so the call
    // must be refused.
    EXPECT_NE(ErrorOf([&] { atlas->SetPixels(2, 1, 2, 1, std::array<uint8_t, 2>{}); }), "");
}

TEST_F(Drawing, PicturesSurviveTheirFileAndSpritesStandUpright) {
    const std::string file = TwoByTwo()->EncodePng();
    const Handle<SpriteRenderer> renderer = SceneObject::New("sprite")->Add<SpriteRenderer>();
    renderer->sprite = Sprite::Of(Texture::Decode(AsBytes(file)));
    renderer->sprite->texture->filter = TextureFilter::Point;
    // With one pixel to a unit, the two by two picture spans -1 to 1, and each lookup hits the
    // middle of a pixel. Red below blue shows that no row was flipped on the way through the file.
    renderer->sprite->pixelsPerUnit = 1;
    EXPECT_THAT(Picture().AtWorld({-0.5f, -0.5f, 0}), IsColor(kRed));
    EXPECT_THAT(Picture().AtWorld({-0.5f, 0.5f, 0}), IsColor(kBlue));

    // The left column keeps its width of one unit, x -2 to -1, and the other column fills the
    // rest. Plain stretching would give each column two units, and x = -0.5 would still be red.
    renderer->sprite->border = {1, 0, 0, 0};
    renderer->drawMode = SpriteDrawMode::Sliced;
    renderer->size = {4, 2};
    EXPECT_THAT(Picture().AtWorld({-1.5f, -0.5f, 0}), IsColor(kRed));
    EXPECT_THAT(Picture().AtWorld({-0.5f, -0.5f, 0}), IsColor(kGreen));
    EXPECT_THAT(ErrorOf([&] { Texture::Decode(AsBytes(file).first(file.size() / 2)); }), HasSubstr("damaged"));
}

TEST_F(Drawing, LinesAndTrailsFollowTheirPoints) {
    // The repeated first point makes a segment without length or direction, which must not spoil
    // the line. It also shows that colour runs by length: by point number, the middle would be
    // three quarters blue.
    Show(R"({"position": [0, 3, 0], "components": [{"kind": "LineRenderer", "useWorldSpace": false,
        "positions": [[-2, 0, 0], [-2, 0, 0], [2, 0, 0]], "startWidth": 1, "endWidth": 0.2,
        "startColor": "#F00", "endColor": "#00F"}]})");
    const Handle<SceneObject> comet =
        Show(R"({"components": [{"kind": "TrailRenderer", "time": 0.1, "startWidth": 0.3, "endWidth": 0.3}]})");
    // The trail's head ends at y = -4, having moved 0.4 a step. It passed -3 two to three steps
    // before and -1 more than seven steps before, so with a time of 0.1 only the former is still
    // drawn.
    for (int i = 0; i <= 10; ++i) {
        comet->transform()->SetPosition({0, -0.4f * float(i), 0});
        Step();
    }
    const Picture picture;
    EXPECT_THAT(picture.AtWorld({0, 3, 0}), IsColor(Color{0.5f, 0, 0.5f}));
    // At x = -1.8 the line is 5% along, so it is 0.96 wide and reaches 0.48 up, past the 0.4
    // looked at. At 1.8 it is 0.24 wide and reaches only 0.12.
    EXPECT_GT(picture.AtWorld({-1.8f, 3.4f, 0}).r, 0.9f);
    EXPECT_THAT(picture.AtWorld({1.8f, 3.4f, 0}), IsColor(kBlack));
    EXPECT_THAT(picture.AtWorld({0, -3, 0}), IsColor(kWhite));
    EXPECT_THAT(picture.AtWorld({0, -1, 0}), IsColor(kBlack));

    comet->SetActive(false);
    EXPECT_EQ(comet->Get<TrailRenderer>()->positionCount(), 0);
}

TEST_F(Drawing, ParticlesAreEmittedAgedAndRestarted) {
    const Handle<SceneObject> effect = Show(R"({"components": [
        {"kind": "ParticleSystem", "loop": false, "duration": 0.5, "rate": 21, "burst": 5, "startLifetime": 1,
         "startSpeed": 0, "startSize": 2, "startColor": "#0F0", "material": "Additive"}],
        "children": [{"components": [{"kind": "ParticleSystem", "rate": 1e30, "maxParticles": 7, "startSize": 0}]}]})");
    const auto systems = effect->GetAllInChildren<ParticleSystem>();
    Advance(0.7);
    // Emission stops at 0.5 seconds: 21 * 0.5 = 10.5 gives ten whole particles, and the burst adds
    // five. None has reached its lifetime of 1 yet.
    EXPECT_EQ(systems[0]->particleCount(), 15);
    EXPECT_EQ(systems[1]->particleCount(), 7);
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kGreen));
    // A particle of size 2 reaches 1 from its centre. This point is about 1.27 away, inside a
    // square of that size but outside a circle, so particles must be drawn round.
    EXPECT_THAT(Picture().AtWorld({0.9f, 0.9f, 0}), IsColor(kBlack));
    // The last particle was born by 0.5 and is dead by 1.5, so at 1.7 nothing is left to play.
    Advance(1);
    EXPECT_FALSE(systems[0]->isPlaying());

    // Simulate starts the child over as well and leaves both systems halted, so the Step after it
    // emits nothing until Play is called.
    systems[0]->Simulate(0);
    Step();
    EXPECT_EQ(systems[1]->particleCount(), 0);
    systems[0]->Play();
    Step();
    EXPECT_EQ(systems[0]->particleCount(), 5);
    EXPECT_EQ(systems[1]->particleCount(), 7);
}

TEST_F(Drawing, ParticlesMayStartOnAnotherRenderersMesh) {
    const Handle<MeshRenderer> shape = AddQuad({1.5f, 0, 0}, kRed);
    // Turned by 90 degrees, the doubled width stands upright, so the quad covers x 1 to 2 and y -1
    // to 1. The particles must follow this placement, not the system's own position and rotation.
    shape->transform()->SetEulerAngles({0, 0, 90});
    shape->transform()->SetLocalScale({2, 1, 1});
    // A disabled renderer still lends its mesh, and its red does not get into the picture.
    shape->SetEnabled(false);
    const Handle<ParticleSystem> system = Show(R"({"position": [-1.5, 1, 0], "rotation": [0, 0, 30], "components": [
        {"kind": "ParticleSystem", "shape": "Mesh", "rate": 4000, "maxParticles": 4000, "startSpeed": 0,
         "startSize": 0.05, "startColor": "#0F0", "material": "Additive"}]})")
                                              ->Get<ParticleSystem>();
    system->shapeRenderer = shape;
    Advance(0.5);
    const Picture picture;
    // The window leaves 0.05 around the quad, room for the half size of 0.025 by which a particle
    // may stick out.
    const Vec3 low = camera->WorldToScreenPoint({0.95f, -1.05f, 0}),
               high = camera->WorldToScreenPoint({2.05f, 1.05f, 0});
    const int inside = picture.Count(RectBetween(low, high), kGreen, 0.5f);
    EXPECT_GT(inside, 1000);
    // An equal count over the whole screen proves that no particle started elsewhere.
    EXPECT_EQ(picture.Count({0, 0, float(Screen::Width()), float(Screen::Height())}, kGreen, 0.5f), inside);
}

TEST_F(Drawing, BadDescriptionsAreRefusedWithTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("mesh": [{"shape": "Cube"}, {"shape": "Cone", "sides": 1000000}])", "mesh[1]: sides must be"},
        {R"("mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "do not fit"},
        {R"("mesh": {"color": "red"})", "exactly one of"},
        {R"("sortingLayer": "Sky")", "no sorting layer \"Sky\""},
        {R"("material": {"shader": {}})", "needs fragment code"},
        {R"("material": {"shader": null})", "material"},
    };
    for (const auto& [fields, message] : cases) {
        // The doubled braces come out as single ones in the JSON; the lone pair takes the fields
        // of the case.
        const std::string json = fmt::format(R"({{"components": [{{"kind": "MeshRenderer", {}}}]}})", fields);
        EXPECT_THAT(ErrorOf([&] { Template(json); }), HasSubstr(message));
    }
}

TEST_F(Drawing, ScriptsCannotBreakAFrame) {
    AddQuad(kZero, kWhite)->sceneObject()->name = "quad";
    // Reading material gives the quad its own copy, so the shared one stays white. Positions count
    // from 0, which makes index 3 of 3 an error. Infinite values, by contrast, are accepted, and
    // the frame must still come out right with them in the scene.
    Script(R"(
        local quad = SceneObject.Find("quad"):Get("Renderer")
        local shared = quad.sharedMaterial
        quad.material.color = Color(0, 0, 1, 1)
        assert(quad.material == quad.sharedMaterial and quad.material ~= shared and shared.color.r == 1)

        local far = Vec3(math.huge, -math.huge, 0)
        local line = SceneObject.New("line"):Add("LineRenderer")
        line.positionCount = 3
        line:SetPosition(1, far)
        line.startWidth = math.huge
        assert(not pcall(line.SetPosition, line, 3, far))
        assert(not pcall(function() line.positionCount = 2e9 end))
        local particles = SceneObject.New("particles"):Add("ParticleSystem")
        particles.rate = math.huge
        Util.ParticleStartSize(particles, -math.huge, math.huge)
        particles:Simulate(1e30)
        particles:Simulate(math.huge, true, false)
        SceneObject.New("light"):Add("Light").intensity = math.huge
        SceneObject.New("eye"):Add("Camera").fieldOfView = math.huge
        SceneObject.Find("eye"):Get("Camera").depth = -1
    )");
    Step();
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kBlue));
}

}  // namespace
