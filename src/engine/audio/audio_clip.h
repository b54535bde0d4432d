#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/bytes.h"
#include "engine/base/math.h"

/// A decoded sound.
class AudioClip final : public Asset {
public:
    /// Throws unless there are one or two channels, a usable rate and at least one whole frame.
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);

    /// Each throws for a file that is damaged or of a kind that it cannot read.
    static Ref<AudioClip> FromWav(ByteView file);
    static Ref<AudioClip> FromOgg(ByteView file);

    /// Frame by frame, with the channels of a frame side by side.
    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    Seconds length() const {
        const size_t frames = samples_.size() / channels_;
        return static_cast<Seconds>(frames) / sampleRate_;
    }

private:
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
};

/// Lets ".wav" and ".ogg" files be loaded as assets.
void RegisterAudioFormats();
