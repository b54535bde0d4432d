/*
 * Links coroutine calls that await each other into a chain from the innermost call back to the
 * root, so that a resumed routine goes on in the call that is waiting. Entering a call puts it at
 * the end of the chain, and leaving it hands control to its caller. A wait only records its kind,
 * earliest frame and wake time in the RunningRoutine, where the scheduler reads them to decide
 * when to resume.
 */
#include "engine/scene/routine.h"

#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"

std::coroutine_handle<> detail::RoutineCall::Enter(RoutineCall& caller) {
    routine_ = caller.routine_;
    caller_ = &caller;
    routine_->innermost_ = this;
    routine_->watches_ |= watched_.generation != 0;
    // With the watched object gone the body does not start. Control falls back to Resume, and
    // IsRunning then finds the dead link in the chain.
    return SelfIsGone() ? std::noop_coroutine() : frame;
}

std::coroutine_handle<> detail::RoutineCall::Leave() {
    // The root has no caller, so this leaves null, which Resume takes as the end of the routine.
    routine_->innermost_ = caller_;
    return caller_ ? caller_->frame : std::noop_coroutine();
}

void detail::RoutineCall::Suspend(Wait wait) {
    const Clock& clock = Service<Clock>();
    const bool atEnd = wait.what == Wait::For::EndOfFrame;
    routine_->waitingFor_ = wait.what;
    RoutineScheduler& scheduler = Service<RoutineScheduler>();
    // During the updates of frame 7 the last ended frame is 6, so an end-of-frame wait is due at
    // 7. Begun in the end pass of frame 7, it is due at 8.
    routine_->earliestFrame_ = (atEnd ? scheduler.endedFrame() : clock.frame) + 1;
    if (atEnd) scheduler.NoteEndOfFrameWait(routine_->earliestFrame_);
    routine_->wakeTime_ = (wait.what == Wait::For::GameTime ? clock.now : clock.realNow) + wait.duration;
}

bool RunningRoutine::IsRunning() const {
    if (ended_) return false;
    if (owner_.id() != HandleId()) {
        const Component* owner = owner_.Get();
        // A changed epoch means that the owner was switched off since the start, even if it is on
        // again by now.
        if (!owner || owner->doomed() || (ownerEpoch_ && owner->routineEpoch_ != *ownerEpoch_)) return false;
    }
    if (!watches_) return true;
    for (const detail::RoutineCall* call = innermost_; call; call = call->caller_) {
        if (call->SelfIsGone()) return false;
    }
    return true;
}

void RunningRoutine::Begin(Routine routine) {
    root_ = std::move(routine);
    innermost_ = root_.call_;
    innermost_->routine_ = this;
    watches_ = innermost_->watched_.generation != 0;
    // Until its first wait it must not look due to a pass that is under way.
    earliestFrame_ = INT32_MAX;
    if (IsRunning()) Resume();
}

void RunningRoutine::Resume() {
    innermost_->frame.resume();
    if (innermost_) return;
    ended_ = true;
    Guarded([&] { root_.call_->RethrowError(); });
}

RoutineHandle StartTimedRoutine(Handle<Component> owner, Routine routine) {
    return Service<RoutineScheduler>().Start(std::move(routine), RoutineScheduler::Tie::OwnerLives, &*owner);
}

RoutineHandle StartServiceRoutine(Routine routine) {
    return Service<RoutineScheduler>().Start(std::move(routine), RoutineScheduler::Tie::Application, nullptr);
}
