/*
 * Works out which moments a component is due from its own switch and its object's state, and
 * passes destruction, first frames and routines on to the world and the scheduler.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

Handle<SceneObject> Component::sceneObject() const { return object_; }

Handle<Transform> Component::transform() const { return sceneObject()->transform(); }

const std::string& Component::name() const { return sceneObject()->name; }

void Component::SetEnabled(bool enabled) {
    enabled_ = enabled;
    CatchUp();
}

void Component::Destroy() {
    if (transform() == this) throw Error("a transform is only destroyed with its object");
    if (destroyRequested_) return;
    // `doomed_` takes effect at once: a component that is not yet awake will no longer be woken.
    destroyRequested_ = doomed_ = true;
    Service<World>().Condemn(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!sceneObject()->activeInHierarchy()) {
        Log::Warning("a routine was not started, because \"{}\" is switched off", name());
        return {};
    }
    return Service<RoutineScheduler>().Start(std::move(routine), RoutineScheduler::Tie::OwnerIsActive, this);
}

void Component::CatchUp() {
    if (!object_ || finished_) return;
    if (!awake_ && !doomed_ && object_->activeInHierarchy()) {
        // Set before the call, so that `SetEnabled` inside `Awake` cannot wake it twice.
        awake_ = true;
        Guarded([&] { Awake(); });
    }

    // Worked out after `Awake`, which may have disabled the component; then `OnEnable` is not
    // sent.
    const bool shouldRun = awake_ && enabled_ && object_->activeInHierarchy();
    if (shouldRun == running_) return;
    running_ = shouldRun;
    if (running_ && !started_) Service<World>().AwaitStart(*this);
    Guarded([&] {
        if (shouldRun) {
            OnEnable();
        } else {
            OnDisable();
        }
    });
}
