#pragma once

#include <algorithm>
#include <cstdint>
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
    /// A routine waits for the end of `frame` or a later one.
    void NoteEndOfFrameWait(int frame) { endOfFramePassFrom_ = std::min(endOfFramePassFrom_, frame); }

private:
    template <class IsDue>
    void ResumeThose(IsDue isDue);

    std::vector<Ref<RunningRoutine>> routines_;
    std::vector<Routine> discarded_;
    int endedFrame_ = 0;
    /// The first frame at whose end a routine may be due; the passes at earlier ends have nothing to do.
    int endOfFramePassFrom_ = INT32_MAX;
};
