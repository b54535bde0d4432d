#pragma once

#include "engine/audio/audio_source.h"

/// Fades its object's looping audio source toward a target volume, one step a frame.
class PlaneAudio final : public Component {
public:
    /// Sets the target to that share of the sound volume.
    void PlaySound(float value);

private:
    void Start() override;
    Routine Fade();

    Handle<AudioSource> source;
    float volume = 0;
};
