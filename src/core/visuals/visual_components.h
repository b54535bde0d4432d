#pragma once

#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/scene/rect_transform.h"

/// Keeps the world corners of its widget, for a `CustomQuadMesh`.
class GetWidgetRectWPos final : public Component {
public:
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> vectices;

private:
    void Start() override;
    void LateUpdate() override;

    Handle<RectTransform> rt;
};

/// Gives its object's mesh renderer a quad that follows the corners of a widget.
class CustomQuadMesh final : public Component {
public:
    static void Describe(Description<CustomQuadMesh>& d) { d.Field("wposCom", &CustomQuadMesh::wposCom); }

    Handle<GetWidgetRectWPos> wposCom;
    /// None until a corner has left the origin.
    Ref<Mesh> mesh;

private:
    void LateUpdate() override;

    std::array<Vec3, 4> lastVectices;
};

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
