#pragma once

#include <cstdint>
#include <string>

#include "engine/base/handle.h"
#include "engine/scene/routine.h"

class Collider;
class Kind;
class SceneObject;
class Transform;
struct Collision;
template <class T>
class Description;

/// A part of a scene object, which the engine calls at fixed moments. Its constructor only sets
/// defaults: it is attached, and its fields are loaded or copied, before `Awake`.
///
/// An error in a moment ends that one call and is logged. A template's components hear no moments.
class Component : public Tracked {
public:
    Handle<SceneObject> sceneObject() const;
    Handle<Transform> transform() const;
    /// The name of the scene object.
    const std::string& name() const;
    const Kind& kind() const { return *kind_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Between `OnEnable` and `OnDisable`: enabled, on an object that is active in the scene.
    bool isActiveAndEnabled() const { return running_; }

    /// Removes the component at the end of the frame.
    void Destroy();
    /// It, or its object, is destroyed at the end of this frame.
    bool doomed() const { return doomed_; }

    /// Runs `routine` up to its first wait. It ends when the object is switched off or the component
    /// is destroyed; disabling the component alone does not end it. On an object that is already off
    /// it does not start, and a warning says so.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops what `StartRoutine` started here.
    void StopAllRoutines() { ++routineEpoch_; }

    // Contacts, sent by physics to each component of an active object.
    virtual void OnTriggerEnter(Handle<Collider>) {}
    virtual void OnTriggerStay(Handle<Collider>) {}
    virtual void OnTriggerExit(Handle<Collider>) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    /// Creation: once, when the object is first active in the scene, even if the component is disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// The first frame: once, before the first update.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only after `Awake`. Everything that is destroyed in this frame is still intact.
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// For a component that called `Transform::Watch`. It may only take a note for later.
    virtual void OnTransformChanged() {}

private:
    friend class RoutineScheduler;
    friend class RunningRoutine;
    friend class SceneObject;
    friend class Transform;
    friend class World;

    enum Moment : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    // A component that does not override one of these is called once and then left out of that phase.
    // They are private so that an override cannot call them and leave the phase by accident.
    virtual void FixedUpdate() { moments_ &= ~kFixedUpdate; }
    virtual void Update() { moments_ &= ~kUpdate; }
    virtual void LateUpdate() { moments_ &= ~kLateUpdate; }

    /// Sends whichever of `Awake`, `OnEnable` and `OnDisable` the present state calls for.
    void CatchUp();

    SceneObject* object_ = nullptr;
    const Kind* kind_ = nullptr;
    uint32_t routineEpoch_ = 0;
    uint8_t moments_ = kFixedUpdate | kUpdate | kLateUpdate;
    bool enabled_ = true;
    bool awake_ = false;
    bool running_ = false;
    bool started_ = false;
    bool awaitingStart_ = false;
    bool destroyRequested_ = false;
    bool doomed_ = false;
    bool finished_ = false;  ///< It has had its last moment.
};
