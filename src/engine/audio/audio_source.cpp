/*
 * Ties one mixer voice to a clip, a volume and a loop flag, and records when playing began. The
 * start time alone answers whether the source is playing; the voice may be 0 all the while. `Stop`
 * clears both, and `Play` goes through it first, so a source never has two voices.
 */
#include "engine/audio/audio_source.h"

#include "engine/scene/clock.h"

// Loading writes straight into the fields, so the check sends the volume through its setter to be
// clamped.
void AudioSource::Describe(Description<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Check([](AudioSource& source) { source.SetVolume(source.volume_); });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    startTime_ = Time::RealNow();
    voice_ = Mixer::Start(clip_, volume_, loop_);
}

void AudioSource::Stop() {
    startTime_.reset();
    if (voice_) Mixer::Stop(std::exchange(voice_, 0));
}

bool AudioSource::isPlaying() const {
    // A start time implies a clip: `Play` sets it only with one, and `SetClip` clears it before
    // the clip changes.
    return startTime_ && (loop_ || Time::RealNow() + kTimeTolerance < *startTime_ + clip_->length());
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Written so that NaN fails the comparison and becomes 0.
    volume_ = volume > 0 ? std::min(volume, 1.0f) : 0;
    if (voice_) Mixer::Adjust(voice_, volume_, loop_);
}

void AudioSource::SetLoop(bool loop) {
    // A sound that has ended stays ended, and one that stops looping finishes the pass that it is in.
    if (isPlaying()) {
        // Moves the start to that of the current pass. With a 3-second clip looping for 7 seconds,
        // the start becomes 1 second ago, so without looping 2 seconds remain.
        startTime_ = Time::RealNow() - std::fmod(Time::RealNow() - *startTime_, clip_->length());
    } else {
        Stop();
    }
    loop_ = loop;
    if (voice_) Mixer::Adjust(voice_, volume_, loop_);
}
