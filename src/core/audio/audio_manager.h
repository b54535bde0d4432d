#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"

/// The game's one player of music and sound effects: a looping music source and a ring of eight sound
/// sources. Both volumes are stored as preferences.
namespace AudioManager {

float bgmVolume();
void SetBgmVolume(float value);
float soundVolume();
/// Sounds that are already playing keep their volume.
void SetSoundVolume(float value);

/// Starts the music once it has loaded, unless it plays already or a later request has overtaken this one.
void PlayBgm(const std::string& name);
void StopBgm();

/// The source that plays it; none when the sound is missing or sounds are turned down to nothing.
/// With `delay`, the next sound of this frame replaces this one; an empty name only stops it.
Handle<AudioSource> PlaySound(const std::optional<std::string>& name, bool delay = false, float volume = 1,
                              bool loop = false);
/// Without a name, every sound. The music goes on.
void StopSound(const std::optional<std::string>& name);

/// Forgets the clips and which music was last started. Nothing is stopped.
void Clear();
/// None when there is no such clip, which is then asked for again the next time.
Ref<AudioClip> LoadAudioClip(const std::string& name);

}  // namespace AudioManager
