/*
 * Cuts meshes into pieces and shatters objects, checking that nothing is lost, that distance from
 * the origin does no harm and that fragments move, fade from view and end as they should. The
 * first tests call CutIntoPieces directly and measure its results with Volume. The later ones go
 * through a FractureManager: Crate makes a target, Shatter breaks it, and Fragments gathers the
 * renderers of the pieces from the scene. Gathering renames them, so each fragment is handed out
 * once.
 */
#include "engine/fracture/fracture_manager.h"
#include "engine/fracture/mesh_cutter.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "support/picture.h"

namespace {

/// Holes and faces that are turned inside out both show in it.
float Volume(const MeshData& mesh) {
    float sum = 0;
    // The shift does not change the volume of a closed mesh, but without it a hole in a plane
    // through the origin would add zero and go unseen. A unit cube around the origin that lacks
    // its face at x = 0.5 measures 0.5 instead of 1.
    const auto corner = [&](size_t i) { return mesh.vertices[mesh.triangles[i]] + Vec3(1, 2, 3); };
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) sum += Dot(corner(i), Cross(corner(i + 1), corner(i + 2)));
    return sum / 6;
}

class FractureTest : public GameTest {
protected:
    FractureTest() : manager(SceneObject::New("manager")->Add<FractureManager>()) {}

    Handle<SceneObject> Crate(Vec3 position, std::string tag = FractureManager::kTargetTag) {
        const auto crate = SceneObject::New("crate");
        crate->tag = std::move(tag);
        crate->transform()->SetPosition(position);
        crate->Add<MeshRenderer>()->mesh = PrimitiveMesh(Primitive::Cube);
        crate->Get<MeshRenderer>()->color = {1, 0.5f, 0.1f, 1};
        return crate;
    }
    // Returns the fragments not yet gathered, so a second call yields only those made since the
    // first.
    std::vector<Handle<MeshRenderer>> Fragments() {
        std::vector<Handle<MeshRenderer>> found;
        while (const auto fragment = SceneObject::Find("fragment")) {
            // Find would return the same object for ever if it kept its name.
            fragment->name = "counted";
            found.push_back(fragment->Get<MeshRenderer>());
        }
        return found;
    }

    Handle<FractureManager> manager;
};

TEST_F(FractureTest, ThePiecesAreClosedAndMakeUpTheWhole) {
    RandomSource random;
    for (const Primitive shape : {Primitive::Cube, Primitive::Capsule, Primitive::Torus}) {
        const MeshData whole = MakePrimitive(shape);
        const std::vector<MeshData> pieces = CutIntoPieces(whole, 12, random);
        EXPECT_EQ(pieces.size(), 12);
        float sum = 0;
        for (const MeshData& piece : pieces) {
            // A positive volume for each piece rules out one that is inside out, which a correct
            // sum alone could hide.
            EXPECT_GT(Volume(piece), 0);
            sum += Volume(piece);
        }
        EXPECT_NEAR(sum, Volume(whole), 0.001f);
    }
    // One vertex cannot serve the indices 1 and 2, so such a mesh yields no pieces. The next mesh
    // is valid but has no extent to cut, and comes back as a single piece.
    EXPECT_THAT(CutIntoPieces({.vertices = {kZero}, .triangles = {0, 1, 2}}, 5, random), IsEmpty());
    EXPECT_EQ(CutIntoPieces({.vertices = {kZero}, .triangles = {0, 0, 0}}, 5, random).size(), 1);
}

TEST_F(FractureTest, WhereverAMeshStandsItsPiecesAreNoHeavierThanAtTheOrigin) {
    // Adds up indices, three to a triangle, as the measure of how heavy the pieces are.
    const auto triangles = [](const std::vector<MeshData>& pieces) {
        size_t sum = 0;
        for (const MeshData& piece : pieces) sum += piece.triangles.size();
        return sum;
    };
    RandomSource random;
    const MeshData crate = MakePrimitive(Primitive::RoundedCube);
    const size_t usual = triangles(CutIntoPieces(crate, 60, random));
    // Far out a float's step is 1/16; the tiny one is too small for its cuts to shrink it soon.
    const Vec3 far(707108, -20, -707108);
    // Scaled by 1e-38, coordinates fall below the smallest normal float, about 1.18e-38, where
    // precision runs out too.
    for (const Mat4& place : {glm::translate(Mat4(1), far), glm::scale(Mat4(1), Vec3(1e-38f))}) {
        MeshData moved;
        moved.Append(crate, place);
        const std::vector<MeshData> pieces = CutIntoPieces(moved, 60, random);
        // Fewer pieces than asked for are accepted here, since coordinates this coarse may leave
        // nothing more to cut.
        EXPECT_THAT(pieces, testing::SizeIs(testing::Le(60)));
        EXPECT_LT(triangles(pieces), 2 * usual);
    }

    MeshData moved;
    moved.Append(crate, glm::translate(Mat4(1), far));
    // Moves the piece back before measuring: the products of coordinates near 700,000 would swamp
    // a volume this small in rounding errors.
    const auto volumeThere = [&](MeshData piece) {
        for (Vec3& vertex : piece.vertices) vertex -= far;
        return Volume(piece);
    };
    float sum = 0;
    for (const MeshData& piece : CutIntoPieces(moved, 40, random)) sum += volumeThere(piece);
    // The comparison is with the moved mesh, not the original, because moving has already rounded
    // its vertices to the coarse step.
    EXPECT_NEAR(sum, volumeThere(moved), 0.003f);
}

TEST_F(FractureTest, AnObjectFarFromTheOriginShattersAsItWouldAtTheOrigin) {
    const auto shapes = [&](Vec3 place) {
        const auto root = SceneObject::New("root");
        const auto crate = Crate(place);
        crate->transform()->SetParent(root->transform());
        crate->Get<MeshRenderer>()->mesh = PrimitiveMesh(Primitive::RoundedCube);
        // Each run gets a new manager at the crate's own place, so the two runs differ in nothing
        // but where they happen.
        const auto shatterer = SceneObject::New("manager")->Add<FractureManager>();
        shatterer->transform()->SetPosition(place);
        shatterer->targetFragments = 40;
        shatterer->Shatter(MakeList<Handle<SceneObject>>({crate}), nullptr);
        std::vector<std::pair<size_t, float>> shapes;
        for (const auto& fragment : Fragments()) {
            const MeshData& shape = fragment->mesh->data();
            shapes.emplace_back(shape.triangles.size(), Volume(shape));
        }
        return shapes;
    };
    const auto near = shapes(kUp);
    ASSERT_EQ(near.size(), 40);
    // Triangle counts and volumes must match exactly, without tolerance. That holds only if both
    // runs make the same cuts and the cutting never sees the world position.
    EXPECT_EQ(shapes({707108, -20, -707108}), near);
    float sum = 0;
    for (const auto& [triangles, volume] : near) {
        EXPECT_GT(volume, 0);
        sum += volume;
    }
    EXPECT_NEAR(sum, Volume(MakePrimitive(Primitive::RoundedCube)), 1e-4f);
}

TEST_F(FractureTest, TaggedObjectsInReachFlyApartFallAndGo) {
    const auto near = Crate({0, 1, 1}), far = Crate({0, 1, 11}), untagged = Crate(kUp, "");
    // The manager stands at the origin, so the near crate is about 1.4 away and the far one about
    // 11. The near one is listed twice and must still break once, into six fragments, and the null
    // entry must be passed over.
    const auto targets = MakeList<Handle<SceneObject>>({near, near, nullptr, far, untagged});
    manager->targetFragments = 6;
    manager->force = 5;
    bool told = false;
    manager->Shatter(targets, [&](float, FractureState state, const FractureParameters& parameters) {
        // Each call overwrites the result, so it is the last one that has to report the shattered
        // state with the same list of targets.
        told = state == FractureState::Shattered && parameters.targets == targets;
    });
    EXPECT_TRUE(told && !near->activeSelf() && far->activeSelf() && untagged->activeSelf());

    const auto fragments = Fragments();
    ASSERT_EQ(fragments.size(), 6);
    Advance(4);
    for (const auto& fragment : fragments) {
        // The crate was centred at z = 1, so the push leads away from the manager. The height must
        // have dropped from around 1 to between 0 and 0.8.
        EXPECT_GT(fragment->transform()->position().z, 1.2f);
        EXPECT_NEAR(fragment->transform()->position().y, 0.4f, 0.4f);
    }
    // Hiding switches the renderers off at once, while the objects themselves go a little later;
    // after 1.1 seconds the handles are empty.
    manager->HideFragments();
    EXPECT_FALSE(fragments[0]->enabled());
    Advance(1.1);
    EXPECT_FALSE(fragments[0]);
}

TEST_F(FractureTest, FragmentsAreBoundedAndEndWithTheManager) {
    manager->targetFragments = INT32_MAX;
    manager->force = kInfinity;
    manager->Shatter(MakeList<Handle<SceneObject>>({Crate(kUp)}), nullptr);
    // The limit holds for both crates together, not for each call.
    manager->Shatter(MakeList<Handle<SceneObject>>({Crate(kUp)}), nullptr);
    Step(2);
    const auto fragments = Fragments();
    ASSERT_EQ(fragments.size(), FractureManager::kMaxFragments);
    manager->sceneObject()->Destroy();
    // The instance is gone at once, whereas the fragments may last until the next step.
    EXPECT_FALSE(FractureManager::instance());
    Step();
    EXPECT_FALSE(fragments.back());
}

TEST_F(FractureTest, AShatteredObjectIsDrawnInItsOwnColourAndSpreads) {
    const auto camera = SceneObject::New("camera")->Add<Camera>();
    camera->sceneObject()->tag = "MainCamera";
    camera->transform()->SetPosition({0, 4, -6});
    camera->transform()->LookAt(kUp);
    SceneObject::New("sun")->Add<Light>()->transform()->SetEulerAngles({50, 30, 0});
    const auto crate = Crate(kUp);
    // The wide tolerance allows for shading, as lighting alters the crate's colour.
    const auto orangeIn = [](Rect area) { return Picture().Count(area, {0.8f, 0.4f, 0.1f, 1}, 0.25f); };
    const Rect above{0, 850, 750, 480};
    Step();
    // The area must be empty before the crate breaks, or the later count would say nothing about
    // spreading.
    EXPECT_EQ(orangeIn(above), 0);

    manager->force = 5;
    manager->Shatter(MakeList<Handle<SceneObject>>({crate}), nullptr);
    Advance(0.3);
    EXPECT_GT(orangeIn(above), 1000);
}

}  // namespace
