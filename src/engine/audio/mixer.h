#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

/// The sound device, which is opened for the first sound. Without one, as in a headless run, every call
/// does nothing. Nothing in the game can tell the difference: playing state is kept by `AudioSource`.
namespace Mixer {

/// One playing of a clip. 0 is none, and a voice that has ended is ignored.
using Voice = uint64_t;

Voice Start(const Ref<AudioClip>& clip, float volume, bool loop);
void Adjust(Voice voice, float volume, bool loop);
void Stop(Voice voice);

/// Before the first sound: mixes into memory, on demand, instead of into a device. Throws when it cannot.
void OpenLoopback(int sampleRate);
/// The next `frames` of the loopback's mix, left and right side by side.
std::vector<float> Render(int frames);

}  // namespace Mixer
