/*
 * Holds components that update every frame: a widget's corners copied into a quad mesh, particles
 * that move during a pause, and a light driven by a curve. The corners pass from one component to
 * the other through a public array, which the quad compares with its last copy. A missing widget,
 * source or renderer switches the component off with an error, while a light animation without a
 * light destroys itself.
 */
#include "core/visuals/visual_components.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float kDimmestLight = 0.1f;

/// Reports what a component lacks once, rather than in every frame.
[[noreturn]] void GiveUp(Component& component, std::string_view lacking) {
    // Disabling has to precede the throw, which leaves the function.
    component.SetEnabled(false);
    throw Error("the {} of \"{}\" needs {}", component.kind().name, component.name(), lacking);
}

}  // namespace

void GetWidgetRectWPos::Start() { rt = sceneObject()->rectTransform(); }

void GetWidgetRectWPos::LateUpdate() {
    if (!rt) GiveUp(*this, "a widget");
    vectices = rt->WorldCorners();
}

void CustomQuadMesh::LateUpdate() {
    if (!wposCom) GiveUp(*this, "its wposCom");
    // Corners that have not moved cost no mesh edit.
    if (wposCom->vectices == lastVectices) return;
    if (!mesh) {
        const Handle<MeshRenderer> renderer = sceneObject()->Get<MeshRenderer>();
        if (!renderer) GiveUp(*this, "a mesh renderer");
        renderer->mesh = mesh = MakeRef<Mesh>();
        // The quad is added once; later changes only replace its vertices.
        mesh->Edit().AddQuad(0);
    }
    lastVectices = wposCom->vectices;
    mesh->Edit().vertices.assign(lastVectices.begin(), lastVectices.end());
    transform()->SetPosition(wposCom->transform()->position());
}

void RealTimeParticle::Awake() { _particle = sceneObject()->GetAllInChildren<ParticleSystem>(); }

// An effect that appears during a pause plays from its start.
void RealTimeParticle::OnEnable() { _timeAtLastFrame = Time::RealNow(); }

void RealTimeParticle::Update() {
    const auto deltaTime = static_cast<Seconds>(Time::RealNow() - _timeAtLastFrame);
    // Taken in every frame, paused or not, so the step in a pause covers one frame only.
    _timeAtLastFrame = Time::RealNow();
    if (Time::Scale() != 0) return;
    for (const Handle<ParticleSystem> system : _particle) {
        if (!system) continue;
        system->Simulate(deltaTime, false, false);
        system->Play(false);
    }
}

void LightAnimation::Start() {
    light = sceneObject()->Get<Light>();
    if (!light) Destroy();
}

void LightAnimation::Update() {
    time += Time::Delta();
    light->intensity = curve.Evaluate(time);
    // At 0.1 or less the light is switched off altogether; it comes back when the curve rises
    // above that.
    light->SetEnabled(light->intensity > kDimmestLight);
}
