/*
 * Plays music on one looping source and sound effects on a ring of eight, all kept in one shared
 * AudioState. Each access through State() first makes sure that the sources exist. Music is loaded
 * by a routine and may be overtaken while it waits, so a counter decides whether its result still
 * counts. Sounds get their clip at once from a cache, then take the reserved source or the next
 * one in the ring.
 */
#include "core/audio/audio_manager.h"

#include <array>
#include <unordered_map>

#include "core/game_main.h"
#include "core/hooks.h"
#include "engine/base/log.h"
#include "engine/io/preferences.h"

namespace {

constexpr size_t voluemeCount = 8;
constexpr float kDefaultVolume = 0.5f;
constexpr float kSilence = 0.0001f;

struct AudioState {
    /// Makes the sources on first use, and again should a script have destroyed them.
    AudioState& WithSources() {
        if (soundobj) return *this;
        soundobj = SceneObject::NewPersistent("musicAudio");
        bgmAudio = soundobj->Add<AudioSource>();
        bgmAudio->SetLoop(true);
        for (Handle<AudioSource>& source : volumeAudio) {
            source = soundobj->Add<AudioSource>();
            source->playOnAwake = false;
        }
        return *this;
    }

    // Both volumes are read once, when the state is first made; after that the setters write
    // changes back.
    float _bgm = Preferences::GetFloat("_bgm", kDefaultVolume);
    float _volume = Preferences::GetFloat("_sound", kDefaultVolume);
    Handle<AudioSource> bgmAudio;
    std::array<Handle<AudioSource>, voluemeCount> volumeAudio;
    std::unordered_map<std::string, Ref<AudioClip>> map;
    Handle<SceneObject> soundobj;
    int bgmindex = 0;  ///< Only the newest request for music may start it.
    std::string lastBgm;
    size_t volumeIndex = 0;
    RoutineHandle co;
    Handle<AudioSource> delaySource;
};

AudioState& State() { return Service<AudioState>().WithSources(); }

// Two quick requests get generations 1 and 2. When the first load ends, it finds bgmindex at 2 and
// drops its clip.
Routine AsyncPlayBgm(std::string name) {
    // Even a request for the music that is playing voids a load under way.
    const int generation = ++State().bgmindex;
    // Stopped music resumes here without a new load. After Clear the name is empty, so the same
    // music is loaded again.
    if (name == State().lastBgm && IsLoaded(State().bgmAudio->clip())) {
        if (!State().bgmAudio->isPlaying()) State().bgmAudio->Play();
        co_return;
    }

    const Ref<AudioClip> clip = co_await Service<CoreHooks>().loadAudioClipAsync(name);
    if (!clip) {
        Log::Info("无法找到Bgm:{}", name);
    } else if (AudioState& state = State(); generation == state.bgmindex) {
        state.bgmAudio->SetClip(clip);
        state.bgmAudio->Play();
        state.lastBgm = name;
    }
}

Routine PlaySoundDelay() {
    co_await NextFrame();
    State().delaySource = nullptr;
    State().co = {};
}

Handle<AudioSource> PlayClip(Ref<AudioClip> clip, bool delay, float volume, bool loop) {
    AudioState& state = State();
    Handle<AudioSource> source = std::exchange(state.delaySource, nullptr);
    // The ninth sound comes back to the first source and cuts off what still plays there. Taking
    // the reserved source does not advance the ring.
    if (!source) source = state.volumeAudio[state.volumeIndex++ % voluemeCount];
    source->Stop();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    // The call's volume is a share of the player's setting: 0.5 and 0.6 give 0.3.
    source->SetVolume(state._volume * volume);
    source->Play();
    if (delay) {
        state.delaySource = source;
        // A release still pending from an earlier sound would end the new reservation too soon.
        state.co.Stop();
        state.co = GameMain::instance()->StartRoutine(PlaySoundDelay());
    }
    return source;
}

}  // namespace

float AudioManager::bgmVolume() { return State()._bgm; }

void AudioManager::SetBgmVolume(float value) {
    if (std::exchange(State()._bgm, value) == value) return;
    State().bgmAudio->SetVolume(value);
    Preferences::SetFloat("_bgm", value);
}

float AudioManager::soundVolume() { return State()._volume; }

void AudioManager::SetSoundVolume(float value) {
    if (std::exchange(State()._volume, value) != value) Preferences::SetFloat("_sound", value);
}

void AudioManager::PlayBgm(const std::string& name) {
    try {
        // SetBgmVolume skips an unchanged value, so this is where a newly made source receives the
        // stored volume.
        State().bgmAudio->SetVolume(State()._bgm);
        GameMain::instance()->StartRoutine(AsyncPlayBgm(name));
    } catch (const std::exception& error) {
        Log::Info("{}播放音效异常{}", name, error.what());
    }
}

void AudioManager::StopBgm() {
    // Music that is still loading must not start after the stop.
    ++State().bgmindex;
    State().bgmAudio->Stop();
}

Handle<AudioSource> AudioManager::PlaySound(const std::optional<std::string>& name, bool delay, float volume,
                                            bool loop) {
    if (State()._volume < kSilence) return nullptr;
    if (!name || name->empty()) {
        if (const Handle<AudioSource> reserved = std::exchange(State().delaySource, nullptr)) reserved->Stop();
        return nullptr;
    }
    const Ref<AudioClip> clip = LoadAudioClip(*name);
    if (!clip) return nullptr;
    try {
        return PlayClip(clip, delay, volume, loop);
    } catch (const std::exception& error) {
        Log::Info("{}加载音频错误 name{}", *name, error.what());
        return nullptr;
    }
}

void AudioManager::StopSound(const std::optional<std::string>& name) {
    std::exchange(State().co, {}).Stop();
    for (const Handle<AudioSource> source : State().volumeAudio) {
        // Matching by name works because LoadAudioClip writes the requested name into the clip.
        if (source && (!name || name->empty() || (source->clip() && source->clip()->name == *name))) source->Stop();
    }
}

void AudioManager::Clear() {
    // Goes past State(), so that clearing does not create the sources.
    AudioState& state = Service<AudioState>();
    state.lastBgm.clear();
    state.map.clear();
}

Ref<AudioClip> AudioManager::LoadAudioClip(const std::string& name) {
    const auto cached = State().map.find(name);
    // A cached clip that has since been unloaded is fetched again and replaces its old entry.
    const bool usable = cached != State().map.end() && IsLoaded(cached->second);
    Ref<AudioClip> clip = usable ? cached->second : Service<CoreHooks>().loadAudioClip(name);
    if (clip) {
        clip->name = name;
        State().map[name] = clip;
    }
    return clip;
}
