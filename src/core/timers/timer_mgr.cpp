/*
 * Connects a timer manager to the frame loop through a persistent component that hands it the
 * scaled and the unscaled frame time.
 */
#include "core/timers/timer_mgr.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"

Handle<ITimerUpdateDriver> ITimerUpdateDriver::Create(std::string name, ITimerUpdate& timer) {
    const auto driver = SceneObject::NewPersistent(std::move(name))->Add<ITimerUpdateDriver>();
    driver->timer = &timer;
    return driver;
}

void ITimerUpdateDriver::Update() {
    if (timer) timer->Update(Time::Delta(), Time::UnscaledDelta());
}
