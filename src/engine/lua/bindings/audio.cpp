#include "engine/audio/audio_source.h"
#include "engine/lua/bindings/bindings.h"

void Lua::BindAudio(State& lua) {
    lua.Class<AudioClip, Asset>("AudioClip").Getter("length", &AudioClip::length);
    lua.Class<AudioSource, Component>("AudioSource")
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Getter("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}
