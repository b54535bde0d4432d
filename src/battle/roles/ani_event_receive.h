#pragma once

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"

/// On a role's model: takes the events that its clips send. Neither has any effect.
class AniEventReceive final : public Component {
public:
    static void Describe(Description<AniEventReceive>& d) {
        d.Method("OnAnimEventHandle", [](AniEventReceive&) {}).Method("OnCallChangeFace", [](AniEventReceive&) {});
    }

    Handle<Animator> animator;

private:
    void Start() override { animator = sceneObject()->Get<Animator>(); }
};
