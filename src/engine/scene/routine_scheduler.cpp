/*
 * Keeps started routines in one list and resumes the due ones in two passes, after the updates and
 * at the end of the frame. Ended routines stay listed until Sweep, so the passes can walk the list
 * by index while routines start or stop others.
 */
#include "engine/scene/routine_scheduler.h"

#include "engine/scene/clock.h"
#include "engine/scene/component.h"

RoutineHandle RoutineScheduler::Start(Routine routine, Tie tie, Handle<Component> owner) {
    if (!routine) throw Error("a routine can run only once");
    const auto running = MakeRef<RunningRoutine>();
    running->owner_ = owner;
    if (tie == Tie::OwnerIsActive) running->ownerEpoch_ = owner->routineEpoch_;
    routines_.push_back(running);
    // The routine is listed before it runs, so one that it starts in turn comes behind it.
    running->Begin(std::move(routine));
    return running;
}

template <class IsDue>
void RoutineScheduler::ResumeThose(IsDue isDue) {
    const int frame = Time::FrameCount();
    // The count is taken once: routines started during the pass are appended and left for a later
    // one. Indexing stays valid when the list reallocates.
    for (size_t i = 0, count = routines_.size(); i < count; ++i) {
        RunningRoutine& routine = *routines_[i];
        if (routine.earliestFrame_ <= frame && isDue(routine) && routine.IsRunning()) routine.Resume();
    }
}

void RoutineScheduler::ResumeAfterUpdates() {
    const double gameTime = Time::Now() + kTimeTolerance;
    const double realTime = Time::RealNow() + kTimeTolerance;
    ResumeThose([&](const RunningRoutine& routine) {
        if (routine.waitingFor_ == Wait::For::EndOfFrame) return false;
        // Waits without a duration have the time they began as wake time, so only the earliest
        // frame holds them back.
        return !(routine.wakeTime_ > (routine.waitingFor_ == Wait::For::GameTime ? gameTime : realTime));
    });
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    endedFrame_ = Time::FrameCount();
    // A routine that begins to wait during the pass is due at a later end, and says so again.
    if (endedFrame_ < endOfFramePassFrom_) return;
    // Reset before the pass, so that waits noted during it are kept.
    endOfFramePassFrom_ = INT32_MAX;
    ResumeThose([](const RunningRoutine& routine) { return routine.waitingFor_ == Wait::For::EndOfFrame; });
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [&](const Ref<RunningRoutine>& routine) {
        if (routine->IsRunning()) return false;
        routine->ended_ = true;
        routine->innermost_ = nullptr;
        discarded_.push_back(std::move(routine->root_));
        return true;
    });
    // Destroying a routine's locals may start another, so it waits until the list is whole again.
    discarded_.clear();
}

void RoutineScheduler::StopAll() {
    // Destroying locals may start further routines, hence the repetition until none is left.
    while (!routines_.empty()) {
        for (const Ref<RunningRoutine>& routine : routines_) routine->Stop();
        Sweep();
    }
}
