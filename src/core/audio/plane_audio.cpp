/*
 * Moves an audio source's volume from an endless routine that starts with the component.
 */
#include "core/audio/plane_audio.h"

#include "core/audio/audio_manager.h"

// Taken once: a later change of the sound volume counts from the next call.
void PlaneAudio::PlaySound(float value) { volume = AudioManager::soundVolume() * value; }

void PlaneAudio::Start() {
    source = sceneObject()->Get<AudioSource>();
    source->SetVolume(0);
    source->SetLoop(true);
    StartRoutine(Fade());
}

Routine PlaneAudio::Fade() {
    constexpr float kStep = 0.02f;
    while (true) {
        source->SetVolume(source->volume() + (source->volume() > volume ? -kStep : kStep));
        co_await NextFrame();
    }
}
