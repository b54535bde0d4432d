#include "core/game_main.h"
#include "core/pools/object_pool_manager.h"
#include "core/util/drawing_util.h"
#include "core/visuals/effect_components.h"
#include "core/visuals/widget_quad.h"
#include "engine/scene/clock.h"
#include "support/stage.h"

namespace {

using Visuals = StageTest;

TEST_F(Visuals, CamerasClearByTheirModeAndOneWithoutAViewIsSkipped) {
    AddQuad(kZero, kRed);
    AddQuad({0, 0, 5}, kGreen)->sceneObject()->SetLayer(1);
    camera->cullingMask = LayerMask::Of(0);
    camera->backgroundColor = kBlue;
    const Handle<Camera> second = Instantiate(camera->sceneObject())->Get<Camera>();
    second->cullingMask = LayerMask::Of(1);
    second->backgroundColor = second->skyColor = kWhite;

    const std::tuple<ClearMode, Color, Color> cases[] = {{ClearMode::SolidColor, kGreen, kWhite},
                                                         {ClearMode::Depth, kGreen, kBlue},
                                                         {ClearMode::Nothing, kRed, kBlue},
                                                         {ClearMode::Skybox, kRed, kWhite}};
    for (const auto& [mode, middle, around] : cases) {
        second->clearMode = mode;
        const Picture picture;
        EXPECT_THAT(picture.AtWorld(kZero), IsColor(middle)) << NameOf(mode);
        EXPECT_THAT(picture.At(5, 5), IsColor(around)) << NameOf(mode);
    }
    const Handle<MeshRenderer> glass = AddQuad({3, 3, 0}, Color{1, 0, 0, 0.5f});
    glass->sharedMaterial = Material::Builtin(BuiltinShader::Sprite);
    glass->sceneObject()->SetLayer(1);
    EXPECT_THAT(Picture().AtWorld({3, 3, 0}), IsColor(Color{1, 0.5f, 0.5f})) << "the sky is drawn before the glass";

    camera->farClipPlane = camera->nearClipPlane;
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kGreen));
}

TEST_F(Visuals, TheMainCameraIsFittedToTheScreen) {
    AddGameMain();
    ASSERT_EQ(GameMain::mainCamera(), camera);
    GameMain::FitCamera();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    const float halfWidth = camera->ViewportToWorldPoint({1, 0, 1}).x;
    Screen::Resize(1080, 2340);
    GameMain::FitCamera();
    EXPECT_FLOAT_EQ(camera->ViewportToWorldPoint({1, 0, 1}).x, halfWidth);
}

TEST_F(Visuals, PooledLightsFollowTheSwitchAndTheirCurve) {
    camera->ambientLight = kBlack;
    AddQuad(kZero, kWhite)->sharedMaterial = nullptr;
    const Handle<SceneObject> flash = Template(R"({"name": "flash", "components": [
        {"kind": "Light", "type": "Point", "color": "#F00"},
        {"kind": "LightAnimation", "curve": [[0, 2], [0.2, 0], [0.4, 2]]}]})");
    const Handle<SceneObject> dark = ObjectPoolManager::CreateObject(flash);
    Util::SetAddLightOpen(true);
    const Handle<SceneObject> lit = ObjectPoolManager::CreateObject(flash);
    lit->transform()->SetPosition({0, 0, -1});
    const Handle<Light> light = lit->Get<Light>();
    Step(10);
    EXPECT_FALSE(light->enabled());
    Step(8);
    EXPECT_TRUE(light->enabled()) << "the curve rose again";
    lit->SetActive(false);
    lit->SetActive(true);
    Step();
    EXPECT_NEAR(light->intensity, 1.8f, 1e-4f);
    EXPECT_FALSE(dark->Get<Light>()->enabled());
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kRed));
    Util::SetAddLightOpen(false);
    EXPECT_THAT(Picture().AtWorld(kZero), IsColor(kBlack));

    const Handle<LightAnimation> idle = SceneObject::New("no light")->Add<LightAnimation>();
    Step();
    EXPECT_FALSE(idle);
}

TEST_F(Visuals, RealTimeParticlesMoveDuringAPause) {
    Advance(5);
    Time::SetScale(0);
    const Handle<SceneObject> still = Show(R"({"components": [{"kind": "ParticleSystem", "rate": 52}]})");
    const Handle<SceneObject> moving = Instantiate(still);
    moving->Add<RealTimeParticle>();
    Step(10);
    EXPECT_EQ(still->Get<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(moving->Get<ParticleSystem>()->particleCount(), 10);
    Time::SetScale(1);
    Step(10);
    EXPECT_EQ(moving->Get<ParticleSystem>()->particleCount(), 20);
}

TEST_F(Visuals, AQuadFollowsItsWidgetAndRestsWithIt) {
    const Handle<SceneObject> root = Show(R"({"children": [
        {"name": "panel", "rect": {"sizeDelta": [0, 0]}, "components": [{"kind": "GetWidgetRectWPos"}]},
        {"components": [{"kind": "MeshRenderer"}, {"kind": "CustomQuadMesh", "wposCom": "/panel"}]},
        {"name": "lost", "components": [{"kind": "CustomQuadMesh"}]}]})");
    const Handle<CustomQuadMesh> quad = root->GetInChildren<CustomQuadMesh>();
    Step(3);
    EXPECT_FALSE(quad->mesh);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"lost\" needs its wposCom")));

    const Handle<RectTransform> panel = quad->wposCom->sceneObject()->rectTransform();
    panel->SetSizeDelta({2, 4});
    panel->SetAnchoredPosition({1, 0});
    Step(2);
    const Ref<Mesh> mesh = root->GetInChildren<MeshRenderer>()->mesh;
    EXPECT_THAT(mesh->data().vertices, ElementsAre(Vec3(0, -2, 0), Vec3(0, 2, 0), Vec3(2, 2, 0), Vec3(2, -2, 0)));
    EXPECT_THAT(mesh->data().triangles, ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_EQ(quad->transform()->position(), Vec3(1, 0, 0));
    const uint32_t version = mesh->version();
    Step(2);
    EXPECT_EQ(mesh->version(), version);
}

TEST_F(Visuals, ASplitSpriteLooksAsItDid) {
    const Handle<SpriteRenderer> door = SceneObject::New("left")->Add<SpriteRenderer>();
    door->sprite = Sprite::Of(TwoByTwo());
    door->drawMode = SpriteDrawMode::Sliced;
    Util::SplitSpriteRender(door, 0, 4, 2, 400);
    EXPECT_THAT(TakeErrors(), ElementsAre("splitSprite需要使用simple格式"));

    door->drawMode = SpriteDrawMode::Simple;
    EXPECT_THAT(ErrorOf([&] { Util::SplitSpriteRender(door, 1 << 30, 1 << 30, 2, 400); }),
                HasSubstr("cannot be split"));
    Util::SplitSpriteRender(door, 0, 4, 2, 400);
    Step();
    EXPECT_FALSE(door);
    EXPECT_THAT(SceneObject::Find("left_3_0")->transform()->position(), IsNear(Vec3(0, -1.5f, -0.02f)));
    const Picture picture;
    EXPECT_THAT(picture.AtWorld({-1.8f, -1.8f, 0}), IsColor(kRed));
    EXPECT_THAT(picture.AtWorld({1.8f, -0.5f, 0}), IsColor(kGreen));
    EXPECT_THAT(picture.AtWorld({-1.8f, 1.8f, 0}), IsColor(kBlue));
    EXPECT_THAT(picture.AtWorld({0, 2.2f, 0}), IsColor(kBlack));
}

TEST_F(Visuals, PixelsAreClampedAndBlackWhenTheyCannotBeRead) {
    const Ref<Texture> texture = TwoByTwo();
    texture->wrap = TextureWrap::Repeat;
    EXPECT_EQ(Util::GetPicColor(texture, 2, 0), kGreen);
    EXPECT_EQ(Util::GetPicColor(texture, 0, -1), kBlue);
    texture->isReadable = false;
    EXPECT_EQ(Util::GetPicColor(texture, 0, 0), kBlack);
    EXPECT_EQ(Util::GetPicColor(nullptr, 0, 0), kBlack);
}

}  // namespace
