#pragma once

#include <vector>

#include "engine/scene/routine.h"

/// Resumes the waiting routines, in the order in which they were started.
class RoutineScheduler {
public:
    enum class Tie { Application, OwnerLives, OwnerIsActive };

    ~RoutineScheduler() { StopAll(); }

    RoutineHandle Start(Routine routine, Tie tie, Handle<Component> owner);
    void ResumeAfterUpdates();
    void ResumeAtEndOfFrame();
    /// Frees the routines that have ended. None may be running.
    void Sweep();
    void StopAll();

    size_t count() const { return routines_.size(); }
    /// The last frame whose end has begun.
    int endedFrame() const { return endedFrame_; }

private:
    template <class IsDue>
    void ResumeThose(IsDue isDue);

    std::vector<Ref<RunningRoutine>> routines_;
    std::vector<Routine> discarded_;
    int endedFrame_ = 0;
};
