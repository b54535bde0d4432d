/*
 * Assembles the engine from its subsystems in two separate passes. `RegisterEngineKinds` registers
 * component and asset types, some directly and some through a subsystem's own function, and
 * `BindEngine` passes one Lua state through each group of bindings in turn.
 */
#include "engine/module.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/fracture/fracture_manager.h"
#include "engine/lua/bindings/bindings.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/formats.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/module.h"

void RegisterEngineKinds() {
    RegisterKinds<Transform, RectTransform>();
    // `CapsuleCollider` and `CharacterController` share the base `Capsule`, which is not
    // registered here itself.
    RegisterKinds<Collider, BoxCollider, SphereCollider, CapsuleCollider, CharacterController, Rigidbody>();
    RegisterKinds<FractureManager>();
    RegisterKinds<AnimationClip, AnimatorController, Animator, Animation>();
    RegisterKinds<AudioClip, AudioSource>();
    RegisterAudioFormats();
    RegisterRenderKinds();
    RegisterKinds<TextAsset>();
    RegisterBehaviorKinds();
    RegisterWidgetKinds();
    // Stays last: a new engine kind has to be registered above this call.
    Kinds::CloseEngineKinds();
}

void BindEngine(Lua::State& lua) {
    Lua::BindValues(lua);
    Lua::BindApplication(lua);
    Lua::BindProcess(lua);
    Lua::BindScene(lua);
    Lua::BindPhysics(lua);
    Lua::BindAnimation(lua);
    Lua::BindAudio(lua);
    Lua::BindDrawing(lua);
    Lua::BindTweens(lua);
    Lua::BindInput(lua);
    Lua::BindWidgets(lua);
}
