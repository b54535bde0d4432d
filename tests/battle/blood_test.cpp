/*
 * Checks the blood splats, the blocks and bones on the ground, the wounds of roles and the
 * shattering of meshes, mostly through the script interface. Splats are quads written in turn into
 * a limited set of meshes, each on an object named "blood", while meshIndex counts the splats made
 * since the last clearing. The helpers look those objects up by name, so they depend on at least
 * one splat having been drawn. GlobalManager's switches and its battle state decide whether
 * anything appears at all.
 */
#include "battle/stage/blood_manager.h"
#include "engine/fracture/fracture_manager.h"
#include "engine/scene/templates.h"
#include "resources/manager.h"
#include "support/arena_test.h"

namespace {

class Blood : public ArenaTest {
protected:
    Blood() : ArenaTest({{"assets/blood/bone.json", R"({"components": [{"kind": "SpriteRenderer"}]})"}}) {}

    static int64_t Splats() { return Service<BloodManager>().meshIndex(); }
    // The result refers to the live mesh data, so later splats show through it. With no object
    // named "blood" there is nothing to look into, so draw first.
    static const MeshData& FirstMesh() { return SceneObject::Find("blood")->Get<MeshRenderer>()->mesh->data(); }
    static Vec3 Middle(int quad) {
        // A quad owns four vertices in a row, and its first and last are opposite corners, so
        // their mean is the centre. Quad 1, for example, uses vertices 4 and 7.
        return (FirstMesh().vertices[4 * quad] + FirstMesh().vertices[4 * quad + 3]) / 2.0f;
    }

    /// It renames them to find the next.
    static int CountMeshes() {
        int count = 0;
        // Renaming is what ends the loop. Afterwards FirstMesh can't find these meshes any more,
        // so count last.
        for (; SceneObject::Find("blood"); ++count) SceneObject::Find("blood")->name = "counted";
        return count;
    }
};

TEST_F(Blood, TheRingOverwritesItsOldestSplat) {
    Script("BloodManager.ShowBlood(Vec3(1, 0, 2), 1, false, true, 0xFF8000)");
    // The first splat goes to quad 1, not quad 0; its colours and normals therefore start at 4 and
    // its triangle indices at 6.
    EXPECT_THAT(Middle(1), IsNear({1, 0, 2}));
    EXPECT_EQ(FirstMesh().colors[4], Color::FromRgb(0xFF8000));
    EXPECT_NEAR(FirstMesh().normals[4].z - FirstMesh().normals[4].y, 1, 1e-5);
    EXPECT_THAT(std::span(FirstMesh().triangles).subspan(6, 6), ElementsAre(4, 6, 5, 6, 7, 5));

    Script("for n = 1, 3000 do BloodManager.ShowBlood(Vec3(n, 0, 0), 1, true, false, 1) end");
    // Splat 300 (n = 299) fills quad 0, and splat 3001 (n = 3000) comes back to quad 1 over the
    // very first one. The ring thus holds 3000 splats, 300 in each of its 10 meshes.
    EXPECT_THAT(Middle(0), IsNear(Vec3(299, 0, 0), 0.01f));
    EXPECT_THAT(Middle(1), IsNear(Vec3(3000, 0, 0), 0.01f));
    // The new splat is wound the other way, so the triangles have to be rewritten along with the
    // vertices.
    EXPECT_THAT(std::span(FirstMesh().triangles).subspan(6, 6), ElementsAre(4, 5, 6, 6, 5, 7));
    EXPECT_EQ(CountMeshes(), 10);
}

TEST_F(Blood, NeedsABattleAColourAndItsSwitch) {
    // Each call misses one condition: first the colour, then the switch, then the battle. The
    // switch is turned on again for the last call so that the battle alone can stop it.
    Script(R"(function Splat(color) BloodManager.ShowBlood(Vec3(0, 0, 0), 1, true, false, color) end
              Splat(0)
              GlobalManager.BloodShow = false; Splat(1)
              GlobalManager.BloodShow, GlobalManager.inBattle = true, false; Splat(1))");
    EXPECT_EQ(Splats(), 0);
}

TEST_F(Blood, AnyLimitsAndAnyChangeOfThemAreSafe) {
    // All 25 pairs of limits are tried, and clearing happens just where the mesh limit is 1, so
    // most changes meet meshes built under earlier limits. The largest pair has a product far
    // beyond 32 bits. Destroying an object at the end also makes the manager cope with a mesh it
    // did not remove itself.
    Script(R"(
        local limits = {0, -5, 1, 7, 2^31 - 1}
        for _, quads in ipairs(limits) do
            for _, meshes in ipairs(limits) do
                if meshes == 1 then BloodManager.ClearBlood() end
                BloodManager.maxQuadCount, BloodManager.maxBloodNum = quads, meshes
                for n = 1, 20 do BloodManager.ShowBlood(Vec3(n, 0, 0), math.huge, true, false, 1) end
            end
        end
        SceneObject.Find("blood"):Destroy())");
    Step();
    Script("BloodManager.ShowBlood(Vec3(0, 0, 0), 1, true, false, 1)");
    EXPECT_TRUE(FirstMesh().HasSoundTriangles());
}

TEST_F(Blood, BlocksAndBonesLastUntilTheBattleEnds) {
    // The pond is added twice but listed once. It is found from 0.5 away and no longer from 0.6,
    // whatever the second argument is.
    Script(R"(
        local pond = SceneObject.New("pond")
        pond:Add("MeshRenderer")
        pond.transform.position = Vec3(5, 0, 0)
        BloodManager.AddBloodBlock(pond.transform)
        BloodManager.AddBloodBlock(pond.transform)
        assert(BloodManager.GetBlock(Vec3(5.5, 0, 0), false) == pond.transform)
        assert(not BloodManager.GetBlock(Vec3(5.6, 0, 0), false) and not BloodManager.GetBlock(Vec3(5.6, 0, 0), true))
        assert(#BloodManager.GetWaters("pond") == 1 and #BloodManager.GetWaters("lake") == 0)

        BloodManager.CreateBone(1, Vec3(0, 0, 3))
        BloodManager.ShowBlood(Vec3(0, 0, 0), 1, true, false, 1)
        assert(BloodManager.GetBlock(Vec3(0, 0.3, 3), false))
        GlobalManager.inBattle = false
        BloodManager.Clear()
        assert(not BloodManager.GetBlock(Vec3(5, 0, 0), false)))");
    // Clearing hands the bone back to its pool, while the blood meshes are gone altogether.
    EXPECT_EQ(Res::Manager::GetPoolCount("blood/bone"), 1);
    EXPECT_EQ(CountMeshes(), 0);
}

TEST_F(Blood, WoundsFollowTheDamageAndADeathSpillsAPool) {
    const Enemy enemy = AddEnemy({0, 0, 6});
    Script(R"(enemy1:ShowBlood(2, nil))");
    EXPECT_EQ(Splats(), 1);
    EXPECT_THAT(Middle(1), IsNear(Vec3(0, 0, 6), 0.43f));
    // Damage adds up over calls: 2 and 28 make 30 and a bloodPow of 3, and the hero's 49 gives
    // nothing until one more point arrives. Negative values become 0, and a maxHp of 0 must not
    // upset the division of damage into steps.
    Script(R"(enemy1:ShowBlood(28, nil); assert(enemy1.bloodPow == 3)
              enemy1:ShowBlood(2^31 - 1, nil); assert(enemy1.bloodPow >= 4 and enemy1.bloodPow <= 7)
              enemy1.bloodPow = -3; assert(enemy1.bloodPow == 0)
              hero:ShowBlood(49, nil); assert(hero.bloodPow == 0)
              hero:ShowBlood(1, nil); assert(hero.bloodPow == 1)
              hero.battleData.maxHp = 0; hero:ShowBlood(0, nil); hero:ShowBlood(5, nil); assert(hero.bloodPow == 0)
              BloodManager.ClearBlood()
              hero.bloodColor = 0; hero:ShowBlood(50, nil))");
    enemy->Die(hero, nullptr, nullptr);
    // ClearBlood set the count back to zero and a bloodColor of 0 draws nothing, so what is
    // counted here comes from the death alone.
    EXPECT_EQ(Splats(), 2 * CeilToInt(enemy->GetSize() * 15));
}

TEST_F(Blood, ShatteringFollowsItsSwitchAndEndsWithTheBattle) {
    const auto crate = Template(R"({"tag": "loot", "components": [{"kind": "MeshRenderer", "mesh": "Cube"}]})");
    lua().globals().Set("near", Instantiate(crate));
    lua().globals().Set("far", Instantiate(crate, {30, 0, 0}, {}));
    // With the manager's object gone, the calls below have to manage without one prepared in
    // advance.
    FractureManager::instance()->sceneObject()->Destroy();
    // BrokenMesh respects its reach of 5 and leaves the crate 30 away whole, whereas BrokenMeshes
    // breaks what it is handed at any distance and changes its tag. Ending the battle is enough to
    // remove the fragments.
    Script(R"(GlobalManager.MeshBroken = false
              Util.BrokenMeshes({near}, Vec3(0, 0, 0), 5)
              assert(near.active and near.tag == "loot")
              GlobalManager.MeshBroken = true
              Util.BrokenMesh(near, Vec3(0, 0, 0), 5, 8)
              Util.BrokenMesh(far, Vec3(0, 0, 0), 5, 8)
              assert(not near.active and far.active and near.tag == "loot")
              Util.BrokenMeshes({far}, Vec3(0, 0, 0), 5)
              assert(not far.active and far.tag == "Fracturable" and SceneObject.Find("fragment"))
              GlobalManager.inBattle = false
              assert(not SceneObject.Find("fragment")))");
}

}  // namespace
