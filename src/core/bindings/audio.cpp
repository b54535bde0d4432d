/*
 * Offers the audio player to the scripts as a table of functions and two volume properties, and
 * adds the fading component as a class.
 */
#include "core/audio/audio_manager.h"
#include "core/audio/plane_audio.h"
#include "core/bindings/bindings.h"

void BindAudioManager(Lua::State& lua) {
    using namespace AudioManager;
    lua.Namespace("AudioManager")
        .StaticProperty("bgmVolume", bgmVolume, SetBgmVolume)
        .StaticProperty("soundVolume", soundVolume, SetSoundVolume)
        .Function("PlayBgm", PlayBgm)
        .Function("StopBgm", StopBgm)
        .Function("PlaySound",
                  [](const std::optional<std::string>& name, std::optional<bool> delay, std::optional<float> volume,
                     std::optional<bool> loop) {
                      // A function pointer carries no default arguments, so the defaults of the
                      // C++ declaration are repeated here and must be kept equal to it.
                      return PlaySound(name, delay.value_or(false), volume.value_or(1), loop.value_or(false));
                  })
        .Function("StopSound", StopSound)
        .Function("Clear", Clear);
    lua.Class<PlaneAudio, Component>("PlaneAudio").Method("PlaySound", &PlaneAudio::PlaySound);
}
