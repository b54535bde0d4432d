/*
 * Runs two per-frame effects: particles that advance on real time during a pause, and a light that
 * follows a curve. Each gathers what it drives once, in Awake or Start, and Update then works on
 * those handles.
 */
#include "core/visuals/effect_components.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float kDimmestLight = 0.1f;

}  // namespace

void RealTimeParticle::Awake() { _particle = sceneObject()->GetAllInChildren<ParticleSystem>(); }

// An effect that appears during a pause plays from its start.
void RealTimeParticle::OnEnable() { _timeAtLastFrame = Time::RealNow(); }

void RealTimeParticle::Update() {
    const auto deltaTime = static_cast<Seconds>(Time::RealNow() - _timeAtLastFrame);
    // Also kept current while the game runs, so that the first paused frame does not simulate all
    // the time since enabling.
    _timeAtLastFrame = Time::RealNow();
    if (Time::Scale() != 0) return;
    for (const Handle<ParticleSystem> system : _particle) {
        // The list dates from Awake, and a system may have gone since.
        if (!system) continue;
        system->Simulate(deltaTime, false, false);
        system->Play(false);
    }
}

void LightAnimation::Start() {
    light = sceneObject()->Get<Light>();
    // Update uses the light without a check, so a component without one removes itself.
    if (!light) Destroy();
}

void LightAnimation::Update() {
    time += Time::Delta();
    light->intensity = curve.Evaluate(time);
    light->SetEnabled(light->intensity > kDimmestLight);
}
