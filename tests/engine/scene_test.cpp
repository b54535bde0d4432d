/*
 * Checks how scene objects and their components wake, run, move, copy, load and end. Probe writes
 * its moments into one shared Trace, which TakeTrace reads and empties, so a test has to take the
 * trace before it can expect just what follows. Chest and Loot describe their fields by name, and
 * through those names JSON templates and scene files fill them. The fixture registers both
 * component kinds before a test body runs, since the files refer to them by kind.
 */
#include "engine/base/curve.h"
#include "engine/scene/clock.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "support/game_test.h"

namespace {

struct Trace {
    std::string text;
};

// Leaves the shared text empty, so a call returns what was written since the one before it.
std::string TakeTrace() { return std::exchange(Service<Trace>().text, ""); }

/// Writes down its moments.
struct Probe final : Component {
    void Note(const char* moment) { Service<Trace>().text += name() + "." + moment + " "; }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override {
        // The note comes before the callback, so the trace keeps the moment even when onUpdate
        // throws.
        Note("update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override {
        Note("destroy");
        if (onDestroy) onDestroy();
    }

    Action onUpdate;
    Action onDestroy;
};

struct Loot final : Counted {
    static void Describe(Description<Loot>& d) { d.Field("gold", &Loot::gold); }
    int gold = 0;
};

struct Chest final : Component {
    static void Describe(Description<Chest>& d) {
        d.Field("lid", &Chest::lid).Field("loot", &Chest::loot).Field("glow", &Chest::glow).Field("wrap", &Chest::wrap);
    }
    void Awake() override { lidAtAwake = lid; }

    Handle<Transform> lid;
    // Is not described, so no file can set it. It keeps what lid held when Awake ran and so shows
    // whether references were filled in by then.
    Handle<Transform> lidAtAwake;
    ListRef<Ref<Loot>> loot;
    Curve glow;
    CurveWrap wrap = CurveWrap::Hold;
};

class SceneTest : public GameTest {
protected:
    SceneTest() { RegisterKinds<Probe, Chest>(); }
};

TEST_F(SceneTest, MomentsComeInPhasesAndInTheOrderOfMaking) {
    const auto a = SceneObject::New("a");
    // The order follows the adding of components, not the making of objects: a is older, but b
    // gets its Probe first and leads in each phase. Awake and enable happen at once, while start
    // waits for the next frame.
    SceneObject::New("b")->Add<Probe>();
    a->Add<Probe>();
    EXPECT_EQ(TakeTrace(), "b.awake b.enable a.awake a.enable ");
    Step();
    EXPECT_EQ(TakeTrace(), "b.start a.start b.fixed a.fixed b.update a.update b.late a.late ");
}

TEST_F(SceneTest, ComponentBelowASwitchedOffParentWakesWithIt) {
    const auto parent = SceneObject::New("parent");
    parent->SetActive(false);
    SceneObject::New("child", parent->transform())->Add<Probe>();
    Step();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(SceneObject::Find("child"));

    parent->SetActive(true);
    EXPECT_TRUE(SceneObject::Find("/parent/child"));
    // No frame runs between the two switches, so the child wakes and is enabled but does not reach
    // start.
    parent->SetActive(false);
    EXPECT_EQ(TakeTrace(), "child.awake child.enable child.disable ");
}

TEST_F(SceneTest, DoomedObjectIsIntactButPassedOverUntilTheFrameEnds) {
    const auto killer = SceneObject::New("killer")->Add<Probe>();
    const auto victim = SceneObject::New("victim");
    const auto rescued = SceneObject::New("rescued", victim->transform());
    // Runs while the doomed objects are being destroyed, so killer is doomed in the middle of that
    // work and still has to go in the same frame.
    victim->Add<Probe>()->onDestroy = [=] { killer->sceneObject()->Destroy(); };
    Step();
    TakeTrace();

    killer->onUpdate = [=] {
        victim->Destroy();
        // Leaving the doomed parent before the frame ends is what saves the child.
        rescued->transform()->SetParent(nullptr);
        EXPECT_EQ(victim->name, "victim");
        EXPECT_FALSE(SceneObject::Find("victim"));
        throw Error("only this call ends");
    };
    // A frame of no length runs no fixed step, hence no "fixed" in the trace. There is no
    // "victim.update" either, because the Probe of killer was added first and dooms victim before
    // its turn.
    Step(1, 0);
    EXPECT_EQ(TakeTrace(), "killer.update killer.late victim.disable victim.destroy killer.disable killer.destroy ");
    EXPECT_THAT(TakeErrors(), ElementsAre("only this call ends"));
    EXPECT_FALSE(victim || killer);
    EXPECT_TRUE(rescued);
}

TEST_F(SceneTest, SceneLoadSparesKeptObjectsAndTemplates) {
    const auto plain = SceneObject::New("plain");
    const auto kept = SceneObject::NewPersistent("kept");
    const auto original = Template("{}");
    App::sceneSource() = [](const std::string& name) -> Action {
        // Throwing here, before a builder is returned, leaves the running scene as it was: plain
        // goes only when "next" has been found.
        if (name != "next") throw Error("no such scene");
        return [] { SceneObject::New("new"); };
    };

    App::LoadScene("missing");
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre("no such scene"));
    EXPECT_TRUE(plain);

    App::LoadScene("next");
    Step();
    EXPECT_FALSE(plain);
    EXPECT_TRUE(kept && original && SceneObject::Find("new"));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlaceAndRefusesCycles) {
    const auto parent = SceneObject::New("parent")->transform();
    parent->SetPosition({1, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    const auto child = SceneObject::New("child")->transform();
    child->SetPosition({5, 0, 0});
    child->SetParent(parent);

    // A quarter turn about y carries local z onto world x. The child lies 5 - 1 = 4 along x from
    // its parent, and the parent's scale of 2 makes that a local z of 2.
    EXPECT_THAT(child->localPosition(), IsNear({0, 0, 2}));
    EXPECT_THAT(child->lossyScale(), IsNear(kOne));
    EXPECT_THAT(child->forward(), IsNear(kForward));
    // The local place stays (0, 0, 2), so with the parent at the origin the child comes out at 2 *
    // 2 = 4 along x.
    parent->SetPosition(kZero);
    EXPECT_THAT(child->position(), IsNear({4, 0, 0}));
    EXPECT_THROW(parent->SetParent(child), Error);

    // Unlike the cycle above, which throws at the caller, a place that is not a number is reported
    // as an error and the old place stays.
    child->SetPosition({NAN, 0, 0});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not valid")));
    EXPECT_THAT(child->position(), IsNear({4, 0, 0}));
}

TEST_F(SceneTest, RectanglesFollowTheirParent) {
    const auto panel = Instantiate(Template(R"({"rect": {"sizeDelta": [400, 200]}, "children": [{"name": "bar",
        "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-20, 30]}}]})"));
    const auto bar = panel->transform()->Find("bar").As<RectTransform>();
    // The anchors span the panel's top edge, so the bar is 400 - 20 = 380 wide and its left is at
    // -190. The pivot hangs it from the top at 100, so its bottom is at 100 - 30 = 70.
    EXPECT_THAT(bar->WorldCorners()[0], IsNear({-190, 70, 0}));

    panel->rectTransform()->SetSizeDelta({600, 400});
    // The bar is now 600 - 20 = 580 wide with its right at 290, and the top edge is at 200. Moving
    // its pivot to 150 puts it 50 under that edge, hence the anchored -50.
    EXPECT_THAT(bar->WorldCorners()[2], IsNear({290, 200, 0}));
    bar->SetPosition({0, 150, 0});
    EXPECT_EQ(bar->anchoredPosition(), Vec2(0, -50));
}

TEST_F(SceneTest, CopyOwnsItsRecordsAndPointsIntoItself) {
    const auto original = Template(R"({"name": "chest", "layer": "Block", "children": [{"name": "lid"}],
        "components": [{"kind": "Chest", "lid": "/lid", "loot": [{"gold": 5}], "glow": [[0, 0], [2, 1]]},
                       {"kind": "Probe", "enabled": false}]})");
    // A template neither wakes nor can be found by name; that is left to its copies.
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(SceneObject::Find("chest"));

    const auto copy = Instantiate(original);
    const auto chest = copy->Get<Chest>();
    // The Probe is stored as disabled, so it wakes without being enabled.
    EXPECT_EQ(TakeTrace(), "chest.awake ");
    EXPECT_EQ(copy->layer(), LayerNames::Number("Block"));
    EXPECT_EQ(chest->lidAtAwake, copy->transform()->Find("lid"));
    // A straight line joins the two keys: 0.5 on the way to 2 gives 0.25.
    EXPECT_FLOAT_EQ(chest->glow.Evaluate(0.5f), 0.25f);
    chest->loot->At(0)->gold = 0;
    EXPECT_EQ(original->Get<Chest>()->loot->At(0)->gold, 5);
    // What gets copied has to be settled before the new object hangs below its source. The result
    // then holds the lid alone and not a further copy of itself.
    EXPECT_EQ(Instantiate(copy, copy->transform())->transform()->childCount(), 1);
}

TEST_F(SceneTest, SceneFileAdjustsCopiesOfTemplates) {
    struct OneTemplate final : Resolver {
        // Returns the same template for whatever name is asked, so the name "chest" in the scene
        // plays no part.
        Tracked& FindObject(std::string_view) override { return *original; }
        Handle<SceneObject> original;
    } names;
    names.original = Template(R"({"children": [{"name": "lid"}], "components": [{"kind": "Chest", "wrap": "Loop"}]})");
    const Json scene = Json::Parse(R"({"objects": [
        {"template": "chest", "name": "first", "children": [{"name": "lid", "position": [0, 1, 0]}],
         "components": [{"kind": "Chest", "lid": "/second"}]},
        {"name": "second"}]})");
    const auto roots = LoadSceneObjects(Source(scene, "scene.json", names));

    // A path in a scene starts among its roots, and first points at second, which stands later in
    // the list. Both objects therefore have to exist before the reference is filled in, and that
    // has to happen before Awake.
    EXPECT_EQ(roots[0]->Get<Chest>()->lidAtAwake, roots[1]->transform());
    // The scene does not mention wrap, so the template's value stays. Likewise the entry named
    // "lid" moves the child that the copy already has.
    EXPECT_EQ(roots[0]->Get<Chest>()->wrap, CurveWrap::Loop);
    EXPECT_EQ(roots[0]->transform()->GetChild(0)->position(), kUp);
}

TEST_F(SceneTest, BadFileIsRefusedWithPlaceAndReasonAndLeavesNothing) {
    // Pairs a file with a piece of its message: the path to the bad entry, then the reason.
    // Entries count from 0, so children[1] is the second child.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"colour": 1})", "test.json: colour: a scene object has no such field"},
        {R"({"children": [{}, {"position": [1, 2]}]})",
         "test.json: children[1].position: expected a list of 3 numbers"},
        {R"({"components": [{"kind": "Nope"}]})", "components[0]: there is no kind named \"Nope\""},
        {R"({"components": [{"kind": "Chest", "loot": [{"gold": "x"}]}]})",
         "components[0].loot[0].gold: expected a whole number, found a text"},
        {R"({"components": [{"kind": "Chest", "lid": "/lid"}]})", "lid: this file has no object \"/lid\""},
        {R"({"components": [{"kind": "Chest", "wrap": 7}]})", "expected one of Hold, Loop, PingPong"},
        {R"({"layer": "Lava"})", "there is no layer \"Lava\""},
        {"[]", "test.json: expected an object, found a list"},
    };
    for (const auto& bad : cases) EXPECT_THAT(ErrorOf([&] { Template(bad.first); }), HasSubstr(bad.second));
    // Destroyed objects last until the frame ends, so one frame passes before the world is looked
    // at.
    Step();
    EXPECT_THAT(Service<World>().objects(), IsEmpty());
}

}  // namespace
