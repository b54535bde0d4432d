/*
 * Follows pooled copies from template to parking and back. Copies are parked in a queue under
 * their template's name, and the tests pin down its order, its count and what happens to copies
 * that were renamed or destroyed meanwhile. Destruction takes effect with a step, so handles are
 * checked after one. The last test covers hiding objects by moving them far away before they are
 * switched off.
 */
#include "core/hooks.h"
#include "core/pools/active_util.h"
#include "core/pools/object_pool_manager.h"
#include "support/game_test.h"

namespace {

using namespace ObjectPoolManager;

class PoolTest : public GameTest {
protected:
    const Handle<SceneObject> bullet = Template(R"({"name": "bullet", "layer": "MyBullet"})");
};

TEST_F(PoolTest, CopyThatIsCollectedTwiceIsHandedOutOnce) {
    const auto first = GetObject(bullet, true);
    CollectObject(first);
    // Were it parked twice, two later requests would share one object.
    CollectObject(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->layer(), 0);

    EXPECT_EQ(GetObject(bullet, false), first);
    // The fetched copy is still at this far position, so the caller has to place it.
    EXPECT_EQ(first->transform()->position(), Vec3(999, 999, 999));
    EXPECT_NE(GetObject(bullet, true), first);
}

TEST_F(PoolTest, WarmingTurnsTheQueueOnceForEachPass) {
    const auto a = GetObject(bullet, true), b = GetObject(bullet, true), c = GetObject(bullet, true);
    const auto parkInOrder = [&] {
        for (const auto copy : {a, b, c}) CollectObject(copy);
    };
    // Each pass moves the front copy to the back, so the count matters modulo 3: 5 leaves 2 and
    // puts c in front, 6 leaves 0 and keeps a, and 2147483647 leaves 1, which gives b.
    const std::pair<int, Handle<SceneObject>> cases[] = {{0, a}, {1, b}, {5, c}, {6, a}, {2'147'483'647, b}};
    for (const auto& [count, next] : cases) {
        parkInOrder();
        a->SetActive(true);  // Its pass switches it off again.
        PrewamObject(bullet, count);
        EXPECT_EQ(ParkedCount("bullet"), 3);
        EXPECT_EQ(a->activeSelf(), count == 0);
        EXPECT_EQ(GetObject(bullet, true), next) << count;
        // Takes out the other two copies so that the next case parks the three in a known order.
        GetObject(bullet, true);
        GetObject(bullet, true);
    }
    // A copy renamed while it was parked goes at its pass, and a new one is made and turned.
    CollectObject(a);
    a->name = "other";
    PrewamObject(bullet, 1'000'000'000);
    EXPECT_EQ(ParkedCount("bullet"), 1);
    Step();
    EXPECT_FALSE(a);
}

TEST_F(PoolTest, DestroyedCopiesAreNeverHandedOut) {
    PrewamObject(bullet, 5);
    // Five passes on an empty pool make one copy and then turn it, rather than making five.
    EXPECT_EQ(ParkedCount("bullet"), 1);
    // Parked copies die with their root at the next step, so the request before that step must
    // already pass them over.
    SceneObject::Find("poolRoot")->Destroy();
    const auto fresh = GetObject(bullet, true);
    Step();
    EXPECT_TRUE(fresh);

    const auto renamed = GetObject(bullet, true);
    renamed->name = "other";
    CollectObject(renamed);
    CollectObject(fresh);
    ClearKey("bullet");
    Step();
    EXPECT_FALSE(renamed || fresh);
}

TEST_F(PoolTest, ScriptsGetCopiesByNameAndReturnThemLater) {
    AddGameMain();
    Service<CoreHooks>().loadTemplate = [this](const std::string& name) { return name == "bullet" ? bullet : nullptr; };
    Script(R"(
        copy = ObjectPoolManager.GetObject("bullet", false)
        ObjectPoolManager.DelayCollectObject(copy, 1)
        assert(copy.active and ObjectPoolManager.GetObject("missing", true) == nil)
        assert(ObjectPoolManager.GetObject("", true) == nil)
    )");
    // An unknown name and an empty one fail with different messages, and both return nil.
    EXPECT_THAT(TakeErrors(), ElementsAre("ObjectPoolManager 预制体为空！！！", "地址为空！！！"));
    Advance(1);
    EXPECT_EQ(ParkedCount("bullet"), 1);
    Script("Util.ClearAllPool()");
    Step();
    Script("assert(not Exists(copy))");
}

TEST_F(PoolTest, HiddenObjectsAreSwitchedOffThreeAFrameAfterFiveSeconds) {
    std::vector<Handle<SceneObject>> objects;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(SceneObject::New("object"));
        objects.back()->transform()->SetPosition(kUp);
        Util::Deactive(objects.back());
        // The second call must not record the far position as the one to return to.
        Util::Deactive(objects.back());
    }
    EXPECT_EQ(objects[0]->transform()->position(), Vec3(99999, 0, 0));
    Util::Active(objects[0], true);
    EXPECT_EQ(objects[0]->transform()->position(), kUp);
    objects[1]->Destroy();

    std::vector<int> off;
    // Of the twelve, one is active again and one is destroyed, so ten are switched off: none in
    // the long frame, then 3, 3, 3 and 1.
    for (const double frame : {5.0, 0.1, 0.1, 0.1, 0.1, 0.1}) {
        Step(1, frame);
        off.push_back(std::ranges::count_if(objects, [](auto object) { return object && !object->activeSelf(); }));
    }
    EXPECT_THAT(off, ElementsAre(0, 3, 6, 9, 10, 10));
}

}  // namespace
