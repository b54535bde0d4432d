/*
 * Exercises music, sound effects and their volumes. Most tests replace the two load hooks, one
 * immediate and one a coroutine, so that loads can be counted and music requests can overtake one
 * another. Music plays on the object named musicAudio, while sounds share a ring of sources. The
 * packed test leaves the hooks alone and loads real clips from supplied assets.
 */
#include "core/audio/audio_manager.h"

#include "core/audio/plane_audio.h"
#include "core/game_main.h"
#include "core/hooks.h"
#include "core/pools/object_pool_manager.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "support/game_test.h"

namespace {

using namespace AudioManager;

Ref<AudioClip> Load(const std::string& name) {
    if (name == "missing") return nullptr;
    // One channel of 8000 samples at 8000 a second lasts one second, longer than the 0.2 seconds
    // that Music() waits.
    const auto clip = MakeRef<AudioClip>(std::vector<int16_t>(8000), 1, 8000);
    clip->name = name;
    return clip;
}

// The name is taken by value because the coroutine uses it after the delay, when a referenced
// string could be gone.
RoutineOf<Ref<AudioClip>> LoadSlowly(std::string name) {
    co_await RealDelay(0.1f);
    co_return Load(name);
}

class AudioManagerTest : public GameTest {
protected:
    AudioManagerTest() {
        AddGameMain();
        // Both hooks count at the moment of the request, so a load can be checked before it has
        // ended.
        Service<CoreHooks>().loadAudioClip = [this](const std::string& name) { return ++loads, Load(name); };
        Service<CoreHooks>().loadAudioClipAsync = [this](std::string name) { return ++loads, LoadSlowly(name); };
    }

    /// The music that plays once every load is over.
    std::string Music() {
        // Twice the delay of a load, so one requested just before has ended.
        Advance(0.2);
        const auto source = SceneObject::Find("musicAudio")->Get<AudioSource>();
        return source->isPlaying() ? source->clip()->name : "";
    }

    int loads = 0;
};

TEST_F(AudioManagerTest, OnlyTheNewestRequestForMusicCounts) {
    PlayBgm("B");
    PlayBgm("A");
    EXPECT_EQ(Music(), "A");
    PlayBgm("B");
    PlayBgm("A");
    EXPECT_EQ(Music(), "A");
    // A failed load leaves the current music playing.
    PlayBgm("missing");
    EXPECT_EQ(Music(), "A");
    EXPECT_TRUE(Logged("无法找到Bgm:missing"));
    PlayBgm("B");
    // Stopping also cancels the load of B that is still under way.
    StopBgm();
    EXPECT_EQ(Music(), "");

    loads = 0;
    PlayBgm("A");
    EXPECT_EQ(Music(), "A");
    EXPECT_EQ(loads, 0);
    // A was served from the cache above; clearing the pools drops it, so it is loaded again.
    Util::ClearAllPool();
    PlayBgm("A");
    EXPECT_EQ(loads, 1);
}

TEST_F(AudioManagerTest, SoundsGoRoundTheRingUnlessOneIsReserved) {
    const auto first = PlaySound("a", false, 0.5f);
    // The default sound volume halves the requested 0.5.
    EXPECT_EQ(first->volume(), 0.25f);
    // These seven and the first make a ring of eight, so the ninth request comes round to the
    // first source.
    for (int i = 0; i < 7; ++i) EXPECT_NE(PlaySound("a"), first);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(PlaySound("b", true), first);
    // A source taken with true does not play at once, and until a step has passed the next such
    // request gets it again. After the step, d gets another source, which is still silent when
    // checked.
    EXPECT_EQ(PlaySound("c", true), first);
    EXPECT_EQ(first->clip()->name, "c");
    Step();

    const auto second = PlaySound("d", true);
    EXPECT_NE(second, first);
    EXPECT_FALSE(PlaySound("") || second->isPlaying() || PlaySound("missing"));

    PlayBgm("A");
    const auto third = PlaySound("e", false, 1, true);
    StopSound("c");
    EXPECT_TRUE(third->isPlaying() && !first->isPlaying());
    EXPECT_EQ(Music(), "A");
    // Without a name the remaining sound stops too, but the music goes on.
    StopSound(std::nullopt);
    EXPECT_FALSE(third->isPlaying());
    EXPECT_EQ(Music(), "A");
}

TEST_F(AudioManagerTest, AClipWhoseBundleWasUnloadedIsLoadedAnew) {
    PlayBgm("A");
    EXPECT_EQ(Music(), "A");
    SceneObject::Find("musicAudio")->Get<AudioSource>()->clip()->unloaded = true;
    PlaySound("a")->clip()->unloaded = true;

    loads = 0;
    PlayBgm("A");
    EXPECT_TRUE(IsLoaded(PlaySound("a")->clip()));
    // One load for the music and one for the sound: a cached clip marked as unloaded is not
    // reused.
    EXPECT_EQ(loads, 2);
}

TEST_F(AudioManagerTest, ScriptsSetVolumesWhichAreStored) {
    Script(R"(
        AudioManager.bgmVolume = 0.5
        assert(AudioManager.PlaySound("a", false, 1, false).isPlaying)
        AudioManager.soundVolume = 0
        assert(AudioManager.PlaySound("a") == nil)
        AudioManager.soundVolume = 0.75)");
    EXPECT_FALSE(Preferences::Has("_bgm"));
    Restart();
    // The template sets no volume, so 0.75 can only come from the value stored before the restart.
    const auto copy =
        ObjectPoolManager::GetObject(Template(R"({"children": [{"components": [{"kind": "AudioSource"}]}]})"), true);
    EXPECT_EQ(copy->GetInChildren<AudioSource>()->volume(), 0.75f);

    PlayBgm("A");
    EXPECT_TRUE(Logged("A播放音效异常")) << "there is no GameMain to run the load";
}

using PackedAudioTest = GameTest;

TEST_F(PackedAudioTest, SoundsAndMusicComeFromBundlesByName) {
    AddGameMain();
    const std::string tone = Files::Read(SourcePath("tests/engine/data/tone.ogg"));
    Supply({{"assets/sound/shot.ogg", tone}, {"assets/music/theme.ogg", tone}});
    // Names leave out the assets/ folder and the file extension.
    EXPECT_EQ(PlaySound("sound/shot")->clip()->name, "sound/shot");
    PlayBgm("music/theme");
    Step(10);
    EXPECT_TRUE(SceneObject::Find("musicAudio")->Get<AudioSource>()->isPlaying());

    EXPECT_FALSE(PlaySound("sound/missing"));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("sound/missing")));
}

TEST_F(AudioManagerTest, PlaneAudioFadesTowardItsTarget) {
    const auto source = SceneObject::New("plane")->Add<AudioSource>();
    source->sceneObject()->Add<PlaneAudio>()->PlaySound(0.8f);
    Step(5);
    // The target is 0.8 times the default volume 0.5, which is 0.4. Five steps reach 0.1, or 0.02
    // a step, so the later tolerance of 0.021 allows for one step.
    EXPECT_NEAR(source->volume(), 0.1f, 0.001f);
    Step(50);
    EXPECT_NEAR(source->volume(), 0.4f, 0.021f);
    EXPECT_TRUE(source->loop());
}

}  // namespace
