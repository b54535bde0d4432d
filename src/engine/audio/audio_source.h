#pragma once

#include "engine/audio/mixer.h"
#include "engine/scene/scene_object.h"

/// Plays one clip at a time, equally loud everywhere. Whether it is playing follows the real-time clock,
/// so it is the same with and without a sound device. Switching it off stops it.
class AudioSource final : public Component {
public:
    static void Describe(Description<AudioSource>& d);

    /// From the beginning. Without a clip, or while switched off, nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;

    const Ref<AudioClip>& clip() const { return clip_; }
    /// Another clip stops the one that is playing.
    void SetClip(Ref<AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0 to 1.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    /// It plays whenever it is switched on.
    bool playOnAwake = true;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    std::optional<double> startTime_;
    Mixer::Voice voice_ = 0;
};
