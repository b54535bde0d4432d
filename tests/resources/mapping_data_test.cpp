/*
 * Tests the tables that map a key to an object, a sprite or a monster, and how they are emptied
 * and filled again. Tables register themselves in ScriptBase::clearAction when they are requested,
 * and Util::ClearAllPool runs that action and clears it. Most tests therefore look something up,
 * reset, and look it up again, with the logged errors as a second witness.
 */
#include "resources/mapping_data.h"

#include "core/game_main.h"
#include "resources/hooks.h"
#include "resources/manager.h"
#include "support/game_test.h"

namespace {

struct MappingDataTest : GameTest {
    MappingDataTest() {
        // The file's bytes are not looked at, so an empty file is enough, and each decoding makes
        // a new sprite.
        AssetFormats::Register(".sprite", [](const AssetFile&) { return FileContent{{MakeRef<Sprite>()}}; });
        Supply({
            {"assets/a.json", R"({"name": "a"})"},
            {"assets/b.json", R"({"name": "b"})"},
            {"assets/icons/coin.sprite", ""},
            {"assets/ObjectResData.json", R"({"kind": "ObjectResData", "cellList": [
                {"key": "twice", "obj": "a"}, {"key": "twice", "obj": "b"}, {"key": "unknown", "obj": "b"}]})"},
            {"assets/ChallengeModeResMappingData.json", R"({"kind": "ChallengeModeResMappingData",
                "challengeSpriteResList": [{"key": "coin", "sprite": "icons/coin"}]})"},
        });
    }
};

TEST_F(MappingDataTest, TheObjectMapFallsBackAndIsLoadedAgainAfterAResetOrAnUnload) {
    // Counts the loads by their log line, which tells a new load from an answer out of the cache.
    const auto loads = [&] { return std::ranges::count(log, "从ab同步加载:ObjectResData"); };
    // "twice" is listed for a and then for b, and the first one wins. "x" is not listed, so the
    // object under "unknown" is given, which is b, and an error is logged.
    Script(R"(assert(ObjectResData.GetResByID("twice").name == "a" and ObjectResData.GetResByID("x").name == "b")
              assert(#ScriptObjectBase_ObjectResData.Instance.cellList == 3))");
    EXPECT_THAT(TakeErrors(), ElementsAre("x 没有找到"));
    EXPECT_EQ(loads(), 1);
    Util::ClearAllPool();
    ObjectResData::Instance();
    EXPECT_EQ(loads(), 2);
    Res::Manager::UnLoadUnusedBundle(true);
    Step();
    EXPECT_TRUE(ObjectResData::GetResByID("twice"));
}

TEST_F(MappingDataTest, AFailedRequestIsRepeatedAndEachLeavesAReset) {
    // Starts the count below from zero.
    Util::ClearAllPool();
    // No GameConfig is supplied, so each request fails. A failure is not remembered: every request
    // tries again and adds one more reset, which makes 3.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(GameConfig::Instance());
    EXPECT_EQ(ScriptBase::clearAction().slot()->Count(), 3);
    Util::ClearAllPool();
    EXPECT_FALSE(ScriptBase::clearAction());
    TakeErrors();
    EXPECT_FALSE(ResSpriteMappingData::Instance());
    EXPECT_THAT(TakeErrors(), ElementsAre("ResSpriteMappingData：还未实现"));
}

TEST_F(MappingDataTest, SpritesAreCachedUntilTheReset) {
    ResSpriteMappingData::Init();
    EXPECT_EQ(ScriptBase::clearAction().slot()->Count(), 1);
    const Ref<Sprite> coin = ResSpriteMappingData::GetResByID("coin");
    EXPECT_EQ(ResSpriteMappingData::GetResByID("coin"), coin);
    Util::ClearAllPool();
    // The old reference still reaches the sprite, which is marked as unloaded, while the same key
    // now gives a loaded one.
    EXPECT_TRUE(coin->unloaded && IsLoaded(ResSpriteMappingData::GetResByID("coin")));
    EXPECT_FALSE(ResSpriteMappingData::GetResByID("gem"));
    EXPECT_THAT(TakeErrors(), ElementsAre("不存在 ::: gem对应的Sprite资源，请检查配置"));
}

TEST_F(MappingDataTest, ReleasedChallengeSpritesReturnWithTheReset) {
    // This object is empty, so what it finds comes from state that is shared outside it.
    const ChallengeModeResMappingData any;
    EXPECT_TRUE(any.GetChallengeModeResByID("coin"));
    any.ReleaseChallengeModeRes();
    // A lookup after the release does not load anything again. Only the reset brings the sprites
    // back.
    EXPECT_FALSE(any.GetChallengeModeResByID("coin"));
    EXPECT_THAT(TakeErrors(), ElementsAre("coin 没有找到,challengeModeResMap"));
    Util::ClearAllPool();
    EXPECT_TRUE(IsLoaded(any.GetChallengeModeResByID("coin")));
}

TEST_F(MappingDataTest, TheMonsterMapPassesOverEmptySlots) {
    // The hook returns an asset of another type, which must give null. That result is not kept, as
    // the next hook is used by the next request.
    Service<ResourcesHooks>().buildMonsterMap = [] { return MakeRef<GameConfig>(); };
    EXPECT_FALSE(MonsterMappingData::Instance());

    const Handle<SceneObject> wolf = Template(R"({"name": "wolf"})");
    // The handle is captured by value, since the hook is stored in a service and can be called
    // after this statement.
    Service<ResourcesHooks>().buildMonsterMap = [wolf] {
        const auto map = MakeRef<MonsterMappingData>();
        for (const int id : {1, 2}) map->chapters->Add(MakeRef<ChapterItem>(id));
        map->chapters->At(0)->monsters->Add(nullptr);
        map->chapters->At(1)->monsters->Add(wolf);
        return map;
    };
    const Ref<MonsterMappingData> map = MonsterMappingData::Instance();
    // Chapter 1 holds only an empty slot, which the search has to pass over to reach the wolf in
    // chapter 2. The second lookup must give the same answer as the first.
    EXPECT_TRUE(map->GetObject("wolf") == wolf && map->GetObject("wolf") == wolf);
    EXPECT_THAT(map->GetMonstersByChapter(2)->items, ElementsAre(wolf));
    EXPECT_FALSE(map->GetMonstersByChapter(-1) || map->GetMonstersByChapter(9));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("empty"), "章节不存在 9"));
}

}  // namespace
