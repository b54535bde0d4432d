/*
 * Draws battle scenes with assets read from the content folder and judges the result by its
 * pixels. The fixture lays a plain unlit floor under a fixed camera, so whatever differs from the
 * floor's colour counts as drawn. Roles and skills have no looks of their own here: Dress gives a
 * role a body and Visible gives a skill a ball. Each test sets up its scene, lets time pass and
 * then takes a Picture, which has to come after the steps whose effect it should show.
 */
#include "battle/stage/coin.h"
#include "engine/io/files.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pipeline.h"
#include "engine/scene/templates.h"
#include "resources/manager.h"
#include "support/arena_test.h"
#include "support/picture.h"

namespace {

// The floor plane in the constructor is given this same colour as text. The two must change
// together, or bare floor would count as marked.
constexpr Color kFloor = Color::FromRgb(0x232c4d);

/// What the battle loads by fixed names, as it is shipped.
std::map<std::string, std::string> ShippedAssets() {
    std::map<std::string, std::string> files;
    const auto take = [&](std::string_view folder, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The same relative path serves as key and as place under content/, so a name listed
            // here must exist there with its extension.
            const std::string path = fmt::format("assets/{}{}", folder, name);
            files[path] = Files::Read(SourcePath("content/" + path));
        }
    };
    take("", {"Blood.json", "BlockBlood.json", "Frag.json", "explodeManager.json", "materials/role.json",
              "role/roleShowArr.json"});
    take("blood/", {"bone.json", "blank.png"});
    take("shaders/", {"wounded.json", "blood.json", "bone.json", "warningArea.json", "aimLine.json", "lightning.json",
                      "coin.json"});
    take("effect/battle/",
         {"WarningArea.json", "LineRender.json", "fx_Thunder.json", "fx_Trail.json", "fx_shizi.json", "coin.json"});
    // This table and the body below are written here, not read from content. The table's keys lead
    // to four of the effect templates taken above, so those must stay in the list.
    files["assets/ObjectResData.json"] = R"({"kind": "ObjectResData", "cellList": [
        {"key": "fx_Trail", "obj": "effect/battle/fx_Trail"}, {"key": "fx_Thunder", "obj": "effect/battle/fx_Thunder"},
        {"key": "fx_shizi", "obj": "effect/battle/fx_shizi"}, {"key": "WarningArea", "obj": "effect/battle/WarningArea"}]})";
    files["assets/body.json"] = R"({"position": [0, 1, 0], "components": [
        {"kind": "MeshRenderer", "mesh": "Capsule", "color": "#2FD4C4", "material": "materials/role"}]})";
    return files;
}

class BattleLooks : public ArenaTest {
protected:
    BattleLooks() : ArenaTest(ShippedAssets()) {
        Camera::Main()->orthographicSize = 11;
        Instantiate(Template(R"({"name": "MainLight", "rotation": [55, -30, 0], "components": [{"kind": "Light"}]})"));
        Instantiate(Template(R"({"scale": 40, "components": [
            {"kind": "MeshRenderer", "mesh": "Plane", "material": "Unlit", "color": "#232c4d"}]})"));
        Dress(hero);
    }

    static Role Dress(Role role) {
        // The body hangs below the role's own object and so moves with it. Handing the role back
        // lets the call wrap AddEnemy.
        Res::Manager::LoadTemplate("body", role->sceneObject());
        return role;
    }

    SkillRef Visible(SkillRef skill) {
        // This changes the skill it was given and returns the same one, so NewSkill can be wrapped
        // in place.
        skill->effect = Template(R"({"name": "ball", "components": [{"kind": "MeshRenderer", "material": "Unlit",
                                     "color": "#FFB83D", "mesh": {"shape": "Sphere", "scale": 0.5}}]})");
        return skill;
    }

    /// How many pixels near a point of the world differ from the bare floor.
    static int Marked(const Picture& picture, Vec3 point, float reach = 10) {
        const Vec3 shown = Camera::Main()->WorldToScreenPoint(point);
        // Whole pixel coordinates keep the square on the pixel grid, so its area is exactly 4 *
        // reach * reach.
        const Vec2 middle(FloorToInt(shown.x), FloorToInt(shown.y));
        // With the default reach of 10 the square has 400 pixels, so a result above 300 means that
        // over three quarters of it are covered. A reach of 30 gives 3600 pixels and one of 60
        // gives 14400. Pixels that Count leaves out are taken as marked.
        return ToInt(4 * reach * reach) -
               picture.Count({middle.x - reach, middle.y - reach, 2 * reach, 2 * reach}, kFloor);
    }
};

TEST_F(BattleLooks, WarningsShowTheirShapesAndTheRectangleEndsByItself) {
    const Role charger = Dress(AddEnemy({-3.5f, 0, 8})), bomber = Dress(AddEnemy({0, 0, 8}));
    const SkillRef rect = NewSkill(eAttackType::RectArea), bomb = NewSkill(eAttackType::RandomBoom);
    rect->rect->width = 3;
    rect->rect->height = 7;
    bomb->randomBomb->radius = 2;
    (*bomber->battleData->randomVecsWaves)[0] = MakeList<Vec3>({{0, 0, -6}});
    charger->BulletLineShow(true, nullptr, nullptr, rect);
    bomber->BulletLineShow(true, nullptr, nullptr, bomb);
    Dress(AddEnemy({4, 0, 8}))->BulletLineShow(true, nullptr, nullptr, NewSkill());
    // With a width of 3 and a length of 7, a point 1.2 to the side and 6.7 ahead is just inside
    // the far corner of the rectangle.
    const Vec3 corner = charger->GetPos() + charger->GetForward() * 6.7f + kRight * 1.2f;

    Advance(1.6);
    EXPECT_EQ(Marked(Picture(), corner), 0);
    // The rectangle has ended by now, and this call without a skill brings it back for the
    // picture.
    charger->BulletLineShow(true);
    const Picture picture;
    EXPECT_GT(Marked(picture, corner), 300);
    EXPECT_GT(Marked(picture, {1.6f, 0, -6}), 300);
    // This point is 1.8 off the centre both ways, about 2.55 away and so outside the radius of 2,
    // though a square of that half width would cover it. It tells a round warning from a square
    // one.
    EXPECT_EQ(Marked(picture, {1.8f, 0, -7.8f}), 0);
    EXPECT_GT(Marked(picture, {4, 1.5f, 0}), 300);
}

TEST_F(BattleLooks, ProjectilesLightningAndPickupsAreDrawn) {
    const Role enemy = Dress(AddEnemy({-4, 0, 8}));
    hero->battleData->surroundSkills->Add(Visible(NewSkill(eAttackType::Surround, "MySurroundBullet")));
    for (int pair = 0; pair < 3; ++pair) hero->attachSurroundBullet(hero->battleData);
    hero->isCanDeadAttackFlag = true;
    const SkillRef lob = Visible(NewSkill(eAttackType::Parabola, "MyBulletThrow"));
    // Shots 0.1 s apart are at different stages of their flight when the picture is taken.
    for (int shot = 0; shot < 5; ++shot) {
        hero->CreateBullteViaAttackType(enemy, nullptr, enemy->GetPos(), lob);
        Advance(0.1);
    }
    hero->CreateLineBullet(enemy, nullptr, -kForward, Visible(NewSkill()));
    Advance(0.2);
    Script("ScriptPoolManager.GenLightningScript():Init(Vec3(4, 1, 9), Vec3(4, 1, 3))");
    Res::Manager::LoadTemplate("effect/battle/fx_shizi")->transform()->SetPosition({-3, 0, -8});
    const Handle<SceneObject> coin = Res::Manager::LoadTemplate("effect/battle/coin");
    coin->transform()->SetPosition({0, 0, -8});
    // The coin needs one update at its first place before its updates are switched off. It is then
    // moved, and must still be drawn where that update saw it: marks at x = 0 and none at x = 3.
    Step();
    coin->Get<CoinInstancingScript>()->enabled_update = false;
    coin->transform()->SetPosition({3, 0, -8});
    HoldStick({1, 0}, 0.04);

    const Picture picture;
    EXPECT_GT(Marked(picture, Flying().at(2)->transform->position()), 300);
    EXPECT_GT(Marked(picture, {4, 1, 3.5f}, 30), 300);
    EXPECT_GT(Marked(picture, {-3, 0.3f, -8}), 100);
    EXPECT_GT(Marked(picture, {0, 0.35f, -8}), 50);
    EXPECT_EQ(Marked(picture, {3, 0.35f, -8}), 0);
}

TEST_F(BattleLooks, WoundsBloodBonesAndFragmentsAreDrawn) {
    const Role wounded = Dress(AddEnemy({-3, 0, 6})), doomed = Dress(AddEnemy({2, 0, -6}));
    const auto red = [&] {
        // Each call takes a fresh picture, two units beside the enemy, exactly where the splats
        // are put. The bare floor has red 0x23 below blue 0x4d, so it reads as not red until blood
        // covers it.
        const Color color = Picture().AtWorld(wounded->GetPos() + Vec3(2, 0, 0));
        return color.r > color.b;
    };
    EXPECT_FALSE(red());
    const int uploads = Graphics::Counters().meshUploads;
    Script("for n = 1, 100 do BloodManager.ShowBlood(Vec3(-1, 0, 6), 1, false, false, 0xAA0000) end");
    EXPECT_TRUE(red());
    // The hundred splats must share a single upload. The count is read after red() has drawn a
    // frame, since the splats alone need not have uploaded anything yet.
    EXPECT_EQ(Graphics::Counters().meshUploads, uploads + 1);

    // The comparison picture must be taken before the wound is made.
    const Picture unhurt;
    wounded->ShowBlood(90, nullptr);
    hero->SetBloodPow(2);
    doomed->Die(hero, nullptr, nullptr);
    Script(R"(Util.BrokenMesh(enemy2.sceneObject, enemy2:GetPos(), 5, 14)
              BloodManager.CreateBone(1.5, Vec3(3, 0, 6))
              assert(BloodManager.fragShader))");
    Advance(0.4);
    const Picture picture;
    float change = 0;
    // The wound may sit at different heights, so the largest change found along the body decides.
    for (float y = 0.8f; y < 2; y += 0.1f) {
        const Vec3 skin = wounded->GetPos() + kUp * y;
        change = std::max(change, ColorDistance(picture.AtWorld(skin), unhurt.AtWorld(skin)));
    }
    EXPECT_GT(change, 0.3f);
    EXPECT_GT(Marked(picture, {3, 0.3f, 6}), 50);
    EXPECT_GT(Marked(picture, doomed->GetPos(), 60), 1000);
}

}  // namespace
