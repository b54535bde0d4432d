#pragma once

#include "engine/render/light.h"
#include "engine/render/particle_system.h"

/// Keeps the particles of its object and of its descendants moving while the game is paused.
class RealTimeParticle final : public Component {
private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    std::vector<Handle<ParticleSystem>> _particle;
    double _timeAtLastFrame = 0;
};

/// Drives the intensity of its object's light, from the start of the curve each time it is enabled.
class LightAnimation final : public Component {
public:
    static void Describe(Description<LightAnimation>& d) { d.Field("curve", &LightAnimation::curve); }

    Curve curve;

private:
    void OnEnable() override { time = 0; }
    void Start() override;
    void Update() override;

    Handle<Light> light;
    Seconds time = 0;
};

/// Templates carry it. It does nothing.
class ShowRenderLayerOrder final : public Component {};
