#pragma once

#include "engine/scene/scene_object.h"

class ParticleSystem;

/// A particle effect that is played on the player again and again. Each call does nothing when the effect
/// has no template, or has been destroyed along with an earlier player.
class PlayerEffect {
public:
    /// Makes the one copy, switched off. The particles are those of its child "glow".
    void Create(Handle<SceneObject> original);
    void Destroy();

    void Restart();
    /// Switches it off after a second of real time, in place of any earlier such wish. `owner` holds this effect.
    void HideSoon(Component* owner);

private:
    void RemoveTimer();

    Handle<SceneObject> object_;
    Handle<ParticleSystem> particles_;
    int hideTimer_ = -1;
};
