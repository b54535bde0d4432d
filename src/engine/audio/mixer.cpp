/*
 * Plays clips through OpenAL, with one source for each voice and one buffer for each clip, shared
 * by its voices. The first `Start` opens the default device unless a loopback is open already or
 * the run is headless. `Start` hands out a voice number, by which `Adjust` and `Stop` find the
 * source again. A sweep in the cleanup phase deletes sources that have ended and then buffers that
 * are no longer needed.
 */
#include "engine/audio/mixer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/application.h"

namespace {

class Output {
public:
    // The order matters: OpenAL does not delete a buffer that a source still uses, a context must
    // not be current when it is destroyed, and a device is closed only after its context is gone.
    ~Output() {
        if (!context_) return;
        for (const Playing& playing : playing_) alDeleteSources(1, &playing.source);
        for (const Buffer& buffer : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void OpenLoopback(int sampleRate) {
        // Pairs of key and value, closed by 0. `Render` relies on the stereo floats asked for
        // here.
        const ALCint format[] = {
            ALC_FREQUENCY,  sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT, 0};
        isLoopback_ = !context_ && Open(alcLoopbackOpenDeviceSOFT(nullptr), format);
        if (!isLoopback_) throw Error("the loopback sound device cannot be opened");
    }

    std::vector<float> Render(int frames) {
        if (!isLoopback_) throw Error("the loopback sound device is not open");
        // Two floats for each frame, left and right: 480 frames need 960.
        std::vector<float> mix(2 * static_cast<size_t>(frames));
        alcRenderSamplesSOFT(device_, mix.data(), frames);
        return mix;
    }

    Mixer::Voice Start(const Ref<AudioClip>& clip, float volume, bool loop) {
        if (!IsOpen()) return 0;
        const ALuint buffer = BufferOf(clip);
        ALuint source = 0;
        // Clears an older error, so that the check below sees only what `alGenSources` did.
        alGetError();
        alGenSources(1, &source);
        // With every source of the device in use, one more sound would not be missed.
        if (alGetError() != AL_NO_ERROR) return 0;

        // Counting up before use makes the first voice 1, which leaves 0 to mean none. The entry
        // must be in the list before `Adjust` looks for it.
        playing_.push_back({++lastVoice_, source, clip});
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Adjust(lastVoice_, volume, loop);
        alSourcePlay(source);
        return lastVoice_;
    }

    void Adjust(Mixer::Voice voice, float volume, bool loop) {
        const auto playing = std::ranges::find(playing_, voice, &Playing::voice);
        // A voice that was swept or stopped is no longer listed, and neither is 0.
        if (playing == playing_.end()) return;
        alSourcef(playing->source, AL_GAIN, volume);
        alSourcei(playing->source, AL_LOOPING, loop);
    }

    void Stop(Mixer::Voice voice) {
        Release([&](const Playing& playing) { return playing.voice == voice; });
    }

private:
    struct Playing {
        Mixer::Voice voice;
        ALuint source;
        Ref<AudioClip> clip;
    };
    struct Buffer {
        Ref<AudioClip> clip;
        ALuint name;
    };

    bool IsOpen() {
        // The flag is set by the first attempt, so a missing device is tried once and warned about
        // once. A headless run stops before that, and an open loopback is never joined by a real
        // device.
        if (!context_ && !App::Config().headless && !std::exchange(triedDevice_, true)) {
            if (!Open(alcOpenDevice(nullptr), nullptr)) Log::Warning("there is no sound device; the game is silent");
        }
        return context_ != nullptr;
    }

    // Takes over the device: it is kept on success and closed when no context can be made. Both
    // callers make sure that there is no context yet, so the sweep is registered only once.
    bool Open(ALCdevice* device, const ALCint* attributes) {
        if (!device) return false;
        context_ = alcCreateContext(device, attributes);
        if (!context_) {
            alcCloseDevice(device);
            return false;
        }
        device_ = device;
        alcMakeContextCurrent(context_);
        App::On(Phase::Cleanup, [this] { Sweep(); });
        return true;
    }

    ALuint BufferOf(const Ref<AudioClip>& clip) {
        const auto known = std::ranges::find(buffers_, clip, &Buffer::clip);
        if (known != buffers_.end()) return known->name;
        ALuint name = 0;
        alGenBuffers(1, &name);
        // OpenAL copies the samples, and their size is given in bytes. A clip has one or two
        // channels, so whatever is not mono is stereo.
        alBufferData(name, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
        buffers_.push_back({clip, name});
        return name;
    }

    // Deletes the source of every entry that passes the test, which also silences it and detaches
    // its buffer, then drops the entry with its hold on the clip.
    template <class Test>
    void Release(Test test) {
        std::erase_if(playing_, [&](const Playing& playing) {
            if (!test(playing)) return false;
            alDeleteSources(1, &playing.source);
            return true;
        });
    }

    /// Frees the sources that have ended, and the buffers of clips that nobody else holds.
    void Sweep() {
        // Sources go first: each entry holds a reference to its clip, which would keep the count
        // below above 1.
        Release([](const Playing& playing) {
            // Preset to stopped, so that a source whose state cannot be read is released too.
            ALint state = AL_STOPPED;
            alGetSourcei(playing.source, AL_SOURCE_STATE, &state);
            return state != AL_PLAYING;
        });
        std::erase_if(buffers_, [](const Buffer& buffer) {
            // The one remaining reference is the one in this list. A clip that an `AudioSource`
            // still holds counts at least 2 and keeps its buffer for the next playing.
            if (buffer.clip->refCount() > 1) return false;
            alDeleteBuffers(1, &buffer.name);
            return true;
        });
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool triedDevice_ = false;
    bool isLoopback_ = false;
    std::vector<Playing> playing_;
    std::vector<Buffer> buffers_;
    Mixer::Voice lastVoice_ = 0;
};

}  // namespace

Mixer::Voice Mixer::Start(const Ref<AudioClip>& clip, float volume, bool loop) {
    return Service<Output>().Start(clip, volume, loop);
}

void Mixer::Adjust(Voice voice, float volume, bool loop) { Service<Output>().Adjust(voice, volume, loop); }

void Mixer::Stop(Voice voice) { Service<Output>().Stop(voice); }

void Mixer::OpenLoopback(int sampleRate) { Service<Output>().OpenLoopback(sampleRate); }

std::vector<float> Mixer::Render(int frames) { return Service<Output>().Render(frames); }
