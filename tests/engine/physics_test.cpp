/*
 * Checks the physics engine's rays and overlap queries, characters, bodies, triggers and script
 * interface. Tests place shapes through the fixture's helpers, step the game, and read positions
 * or what a Listener wrote down. The expected numbers rest on default capsules with radius 0.5
 * that reach 1 above and below their centre, and on 50 frames to a second.
 */
#include "engine/physics/physics.h"

#include <set>

#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "support/game_test.h"

namespace {

const LayerMask kAll = LayerMask::All();

// Writes enters and exits down as a word and a name, so a test can compare their order too. Stays
// are only counted, and what a character walks into goes into a set, because both can repeat frame
// after frame.
struct Listener final : Component, ControllerHitHandler {
    void OnTriggerEnter(Handle<Collider> other) override { Note("enter", other); }
    void OnTriggerStay(Handle<Collider>) override { ++stays; }
    void OnTriggerExit(Handle<Collider> other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& collision) override { Note("hit", collision.collider); }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& collision) override { Note("part", collision.collider); }
    void OnControllerColliderHit(const Collision& hit) override { walkedInto.insert(hit.collider->name()); }

    void Note(std::string_view what, Handle<Collider> other) {
        heard.push_back(fmt::format("{} {}", what, other->name()));
        // Runs after the note is stored, so a hook that throws does not lose the entry.
        if (then) then();
    }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
    std::set<std::string> walkedInto;
    int stays = 0;
    Action then;
};

class PhysicsTest : public GameTest {
protected:
    template <class T>
    Handle<T> Make(std::string name, Vec3 position, std::string_view layer = "Default") {
        const Handle<SceneObject> object = SceneObject::New(std::move(name));
        object->SetLayer(LayerNames::Number(layer));
        object->transform()->SetPosition(position);
        return object->Add<T>();
    }
    Handle<BoxCollider> Box(std::string name, Vec3 position, Vec3 size = kOne, std::string_view layer = "Default") {
        const Handle<BoxCollider> box = Make<BoxCollider>(std::move(name), position, layer);
        box->SetSize(size);
        return box;
    }
    // The slab is 1 thick around y = -0.5, so its top is at y = 0.
    Handle<BoxCollider> Ground() { return Box("ground", {0, -0.5f, 0}, {200, 1, 200}); }
    Handle<Rigidbody> Body(std::string name, Vec3 position, std::string_view layer = "Default") {
        const auto body = Make<CapsuleCollider>(std::move(name), position, layer)->sceneObject()->Add<Rigidbody>();
        body->drag = 10;
        return body;
    }
    void Walk(Handle<CharacterController> walker, Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            walker->SimpleMove(velocity);
        }
    }
};

TEST_F(PhysicsTest, RaysMeetEachShapeExactlyAndNearestFirst) {
    Make<CapsuleCollider>("capsule", {0, 0, 9});
    const auto box = Box("box", {0, 0, 3}, {2, 2, 2}, "Wall");
    const auto sphere = Make<SphereCollider>("sphere", {0, 0, 6});
    sphere->SetTrigger(true);
    // The largest scale counts without its sign: 0.5 times 2 gives a sphere from z = 5 to z = 7.
    sphere->transform()->SetLocalScale({1, -2, 1});

    std::vector<RaycastHit> hits;
    // The direction is seven long, yet distances stay in world units: 2 for the box, 5 for the
    // sphere, 8.5 for the capsule.
    Physics::RaycastAll(kZero, kForward * 7.0f, kInfinity, kAll, hits);
    ASSERT_EQ(hits.size(), 3);
    EXPECT_THAT(hits[0].point, IsNear(Vec3(0, 0, 2)));
    EXPECT_EQ(hits[0].normal, -kForward);
    EXPECT_FLOAT_EQ(hits[1].distance, 5);
    EXPECT_FLOAT_EQ(hits[2].distance, 8.5f);
    EXPECT_THAT(Physics::Raycast({0, 5, 9}, -kUp, 10, kAll)->point, IsNear(Vec3(0, 1, 9)));
    // The ray lies inside the capsule's bounds, but the upper cap is centred at y = 0.5, so the
    // ray passes 0.45 beside and 0.45 above that centre. That is 0.64 away, more than the radius
    // of 0.5.
    EXPECT_FALSE(Physics::Raycast({0.45f, 0.95f, 7.5f}, kForward, 10, kAll)) << "past the capsule's shoulder";

    EXPECT_FALSE(Physics::Raycast(kZero, kForward, 1.99f, kAll));
    EXPECT_EQ(Physics::Raycast({0, 0, 3}, kForward, 10, kAll)->collider, sphere) << "from inside the box";
    EXPECT_EQ(Physics::Raycast(kZero, kForward, 10, LayerMask::Of(0))->collider, sphere);

    box->transform()->SetEulerAngles({0, 45, 0});
    EXPECT_THAT(Physics::Raycast({0.2f, 0, 0}, kForward, 10, kAll)->normal, IsNear(Normalized(Vec3(1, 0, -1))));
}

TEST_F(PhysicsTest, QueriesSeeEveryChangeAtOnce) {
    const auto parent = SceneObject::New("parent");
    const auto box = Box("box", kZero);
    box->transform()->SetParent(parent->transform());
    const auto isAt = [](float x) { return Physics::CheckSphere({x, 0, 0}, 0.3f, kAll); };
    // The box ends at 0.5 and the sphere reaches back to 0.49. At (0.75, 0.75) the sphere is 0.25
    // from the box's edge on both axes, but 0.35 in all, more than its radius of 0.3.
    EXPECT_TRUE(isAt(0.79f));
    EXPECT_FALSE(Physics::CheckSphere({0.75f, 0.75f, 0}, 0.3f, kAll)) << "only the bounds overlap";

    // No step runs in this test: a moved parent or a new centre, layer or active flag must show in
    // the very next query.
    for (const float x : {10.0f, 20.0f}) {
        parent->transform()->SetPosition({x, 0, 0});
        EXPECT_TRUE(isAt(x) && !isAt(x - 10));
    }
    box->SetCenter({5, 0, 0});
    EXPECT_TRUE(isAt(25));
    parent->SetActive(false);
    EXPECT_FALSE(isAt(25));
    parent->SetActive(true);
    box->sceneObject()->SetLayer(-1);
    EXPECT_FALSE(isAt(25));
    box->sceneObject()->SetLayer(31);
    EXPECT_TRUE(isAt(25));
    parent->Destroy();
    EXPECT_FALSE(isAt(25));
}

TEST_F(PhysicsTest, ACharacterSlidesAlongSeamsAndNeverPassesThroughAWall) {
    Ground();
    // Unit blocks side by side form a wall with its face at x = 1.5 and a seam at every unit,
    // where a walker pressed against it could catch.
    for (int z = -1; z < 12; ++z) Box("block", {2, 0.5f, z});
    Box("sheet", {0, 1, 10}, {20, 2, 0.01f});
    const auto walker = Make<CharacterController>("walker", {0, 1.5f, 0});
    const auto listener = walker->sceneObject()->Add<Listener>();

    Walk(walker, kZero, 30);
    EXPECT_TRUE(walker->isGrounded());
    // The 99 upwards has no effect. In one second the walker gets to z = 5, while x stops at 1.5 -
    // 0.5 = 1.
    Walk(walker, {5, 99, 5}, 50);
    EXPECT_THAT(walker->transform()->position(), IsNear(Vec3(1, 1, 5), 0.02f));
    // At this speed one frame's move is 10 units, so testing only its end would miss a sheet 0.01
    // thick. The walker must stop at 10 - 0.005 - 0.5 = 9.495.
    Walk(walker, {0, 0, 500}, 3);
    EXPECT_NEAR(walker->transform()->position().z, 9.495f, 0.01f);
    EXPECT_THAT(listener->walkedInto, ElementsAre("block", "ground", "sheet"));
}

TEST_F(PhysicsTest, ACharacterStaysOutOfANarrowGap) {
    Ground();
    for (const float x : {-0.9f, 0.9f}) Box("post", {x, 1, 2}, {1, 2, 1});
    const auto walker = Make<CharacterController>("walker", {0, 1, 0});
    Walk(walker, {0, 0, 10}, 50);
    // The gap is 0.8 wide, the walker 1. Its round side meets the post corners, 0.4 off the middle
    // at z = 1.5, when its centre is at 1.5 - sqrt(0.25 - 0.16) = 1.2.
    EXPECT_LT(walker->transform()->position().z, 1.3f);
}

TEST_F(PhysicsTest, AForceCarriesABodyAsFarAsDragAllowsAndThenItRests) {
    Ground();
    const auto body = Body("body", {0, 1, 0});
    const auto listener = body->sceneObject()->Add<Listener>();
    body->AddForce({1000, 0, 0});
    Advance(1.5);
    // This fits a speed of 1000 * 0.02 = 20 at mass 1 that loses a fifth each step: 0.4 * (0.8 +
    // 0.64 + ...) = 1.6.
    EXPECT_THAT(body->transform()->position(), IsNear(Vec3(1.6f, 1, 0), 0.01f));
    const int stays = listener->stays;
    Step(10);
    // A body at rest reports no more stays.
    EXPECT_EQ(listener->stays, stays);

    Box("wall", {4, 1, 0}, {0.1f, 2, 9});
    body->AddForce({1e5f, 0, 0});
    Advance(1);
    EXPECT_NEAR(body->transform()->position().x, 3.45f, 0.01f);
    EXPECT_THAT(listener->Take(), ElementsAre("hit ground", "hit wall"));

    // Removing the ground must wake the resting body, or it would hang in the air.
    SceneObject::Find("ground")->Destroy();
    Advance(1);
    EXPECT_LT(body->transform()->position().y, 0.5f);
}

TEST_F(PhysicsTest, BodiesPushEachOtherApartAndGiveWayToACharacter) {
    const auto a = Body("a", kZero), b = Body("b", {0.5f, 0, 0});
    a->freezeHeight = b->freezeHeight = true;
    const auto listener = a->sceneObject()->Add<Listener>();
    Step(5);
    // Centres 0.5 apart with radii of 0.5 overlap by 0.5, and each body gives way by half of that.
    // Against the character below, the body takes the whole 0.5 itself.
    EXPECT_THAT(a->transform()->position(), IsNear(Vec3(-0.25f, 0, 0), 0.01f));
    EXPECT_THAT(b->transform()->position(), IsNear(Vec3(0.75f, 0, 0), 0.01f));

    const auto player = Make<CharacterController>("player", {0, 0, 10});
    a->transform()->SetPosition({0, 0, 9.5f});
    Step();
    EXPECT_THAT(a->transform()->position(), IsNear(Vec3(0, 0, 9), 0.01f));
    player->SetDetectCollisions(false);
    a->transform()->SetPosition({0, 0, 9.5f});
    Step();
    EXPECT_EQ(a->transform()->position().z, 9.5f);
    EXPECT_THAT(listener->Take(), ElementsAre("hit b", "part b", "hit player", "part player"));
}

TEST_F(PhysicsTest, TriggersReportInAFixedOrderAndFollowTheLayerSetting) {
    const auto first = Box("first", {5, 0, 0}), second = Box("second", {0, 0, 0}, kOne, "Water");
    const auto third = Box("third", {5, 0, 0});
    for (const auto& box : {first, second, third}) box->SetTrigger(true);
    Box("scenery", {5, 0, 0});
    const auto player = Make<CharacterController>("player", kZero, "Fly");
    const auto own = player->sceneObject()->Add<Listener>(), trap = first->sceneObject()->Add<Listener>();

    // Layer Fly does not meet Water, so the overlap with second goes unreported until the player
    // changes to Walk.
    Step();
    EXPECT_THAT(own->Take(), IsEmpty());
    player->sceneObject()->SetLayer(LayerNames::Number("Walk"));
    Step(3);
    EXPECT_THAT(own->Take(), ElementsAre("enter second"));
    EXPECT_EQ(own->stays, 2);
    player->transform()->SetPosition({5, 0, 0});
    Step();
    // Exits come before enters, and enters follow the order in which the boxes were made. The
    // scenery is no trigger and is not reported.
    EXPECT_THAT(own->Take(), ElementsAre("exit second", "enter first", "enter third"));

    third->sceneObject()->Destroy();
    Step();
    own->Take();
    player->sceneObject()->SetActive(false);
    Step();
    EXPECT_THAT(trap->Take(), ElementsAre("enter player", "exit player"));
    EXPECT_THAT(own->Take(), IsEmpty());
}

TEST_F(PhysicsTest, AContactMayChangeAnythingOrFail) {
    for (int i = 0; i < 3; ++i) Box("trap", kZero)->SetTrigger(true);
    const auto listener = Make<CharacterController>("player", kZero)->sceneObject()->Add<Listener>();
    // The hook changes the world in the middle of the reports: it adds a body, destroys its own
    // object and throws. One error for three overlapping traps shows that the destroyed listener
    // hears of no further contact.
    listener->then = [&] {
        Body("spawned", {9, 0, 0});
        listener->sceneObject()->Destroy();
        throw Error("on purpose");
    };
    Step(3);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("on purpose")));
}

TEST_F(PhysicsTest, ACrowdEndsUpInTheSamePlacesEveryTime) {
    const auto run = [&] {
        Restart();
        Ground();
        const auto anyWay = [] {
            return Vec3{Random::Range(-1.0f, 1.0f), Random::Value(), Random::Range(-1.0f, 1.0f)};
        };
        std::vector<Handle<Rigidbody>> crowd;
        for (int i = 0; i < 30; ++i) crowd.push_back(Body("body", OnGround(anyWay()) * 2.0f + kUp));
        // The frame number also picks the body, so each of the 30 gets one push, a frame apart.
        for (int frame = 0; frame < 30; ++frame, Step()) crowd[frame]->AddForce(anyWay() * 300.0f);
        std::vector<Vec3> places;
        for (const auto& body : crowd) places.push_back(body->transform()->position());
        return places;
    };
    // Compares exactly, without tolerance, so even a rounding difference between the two runs
    // fails.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, ScriptsQueryAndCannotBreakItWithWildNumbers) {
    Instantiate(Template(R"({"name": "wall", "position": [0, 0, 5], "components": [{"kind": "BoxCollider"}]})"));
    // The wall's near face is at 4.5, and mask 2 leaves out its layer. Among the wild numbers, the
    // square of 1e-30 underflows to 0 in a float and that of 3e38 overflows to infinity. Those
    // results are not compared; the calls and the steps after them only have to finish without an
    // error.
    Script(R"(
        local hit = Physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10)
        assert(hit.collider == SceneObject.Find("wall"):Get("Collider") and hit.distance == 4.5)
        assert(Physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10, 2) == nil)
        assert(#Physics.RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 10) == 1)
        assert(Physics.OverlapSphere(Vec3(0, 0, 4), 1)[1].name == "wall")
        assert(not pcall(function() SceneObject.New("a"):Add("Collider") end))
        for _, n in ipairs{0, -1, 1e-30, 3e38, math.huge, -math.huge} do
            for _, kind in ipairs{"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"} do
                local object, v = SceneObject.New("wild"), Vec3(n, n, n)
                local collider, body = object:Add(kind), object:Add("Rigidbody")
                if kind == "BoxCollider" then collider.size = v else collider.radius = n end
                collider.center, body.mass, body.drag = v, n, n
                body:AddForce(v)
                Physics.RaycastAll(v, v, n)
                Physics.OverlapSphere(Vec3(0, 0, 0), n)
            end
        end)");
    Step(5);
    Script(R"(Physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), math.huge))");
}

}  // namespace
