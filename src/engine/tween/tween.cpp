/*
 * Advances one tween: `Step` adds up time, `Seek` turns the time after the delay into a cycle and
 * a progress, and the subclass's `Apply` writes the value. Callbacks run in the middle of a step
 * and may kill or restart the tween that calls them, so `Seek` checks for that before it goes on.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/scene/clock.h"

namespace {

template <class T>
Ref<Tween> Set(Tween* tween, T& field, T value) {
    // A setting made after the end is dropped, so an ended tween takes on no callbacks that `Kill`
    // would have to release again.
    if (tween->IsActive()) field = std::move(value);
    return tween;
}

bool IsOdd(double cycle) { return std::fmod(cycle, 2) == 1; }

}  // namespace

Ref<Tween> Tween::SetEase(Ease ease) { return Set(this, ease_, ease); }

Ref<Tween> Tween::SetDelay(Seconds delay) { return Set(this, delay_, delay > 0 ? delay : 0); }

Ref<Tween> Tween::SetLoops(int count, LoopType type) {
    loopType_ = type;
    return Set(this, loops_, count == 0 ? 1 : count);
}

Ref<Tween> Tween::SetUnscaled(bool unscaled) { return Set(this, unscaled_, unscaled); }

Ref<Tween> Tween::SetId(TweenId id) { return Set(this, id_, std::move(id)); }

Ref<Tween> Tween::SetTarget(Handle<Tracked> target) { return Set(this, target_, target); }

Ref<Tween> Tween::OnUpdate(Action action) { return Set(this, onUpdate_, std::move(action)); }

Ref<Tween> Tween::OnStepComplete(Action action) { return Set(this, onStepComplete_, std::move(action)); }

Ref<Tween> Tween::OnComplete(Action action) { return Set(this, onComplete_, std::move(action)); }

void Tween::Kill() {
    // Letting go of the callbacks may drop the last other reference to this tween, so one is held
    // until the function returns.
    const Ref<Tween> kept = this;
    ended_ = true;
    onUpdate_ = onStepComplete_ = onComplete_ = nullptr;
    id_ = {};
    ReleaseCallbacks();
}

void Tween::Restart() {
    // The delay is skipped, and no time can be counted from the end of an endless one.
    if (std::isinf(delay_)) delay_ = 0;
    elapsed_ = delay_;
    cyclesDone_ = 0;
    begun_ = false;
    // Tells a `Seek` that is still running further up the stack that its results are out of date.
    ++restarts_;
}

// Zero is tested first, so an endless tween of no length completes instead of repeating for ever.
double Tween::TotalLength() const { return duration_ == 0 ? 0 : loops_ < 0 ? kInfinity : double{duration_} * loops_; }

void Tween::Step(Seconds delta) {
    elapsed_ += delta;
    if (elapsed_ + kTimeTolerance < delay_ || !Seek(elapsed_ - delay_)) return;
    const Action complete = onComplete_;
    Kill();
    if (complete) complete();
}

bool Tween::Seek(double time) {
    // Each callback may kill or restart the tween, and what is left of this step then does not apply.
    const auto interrupted = [this, restarts = restarts_] { return ended_ || restarts != restarts_; };
    if (!std::exchange(begun_, true)) Begin();

    const bool done = time + kTimeTolerance >= TotalLength();
    // With a duration of 2 and 3 loops, time 3.5 gives cycle 1 and t 0.75, which yoyo turns into
    // 0.25. Time 6 is the end: 3 cycles are done, but `cycle` stays 2 and t is 1, so the value
    // rests at the end of the last cycle.
    const double cycles = done ? std::max(loops_, 1) : std::floor((time + kTimeTolerance) / duration_);
    const double cycle = done ? cycles - 1 : cycles;
    const bool yoyo = loopType_ == LoopType::Yoyo;
    if (cycle > cyclesDone_ && !interrupted()) EndCycle(yoyo && IsOdd(cyclesDone_) ? 0 : 1);

    const float t = done ? 1 : static_cast<float>(time / duration_ - cycle);
    const float offset = loopType_ == LoopType::Incremental ? static_cast<float>(cycle) : 0;
    if (!interrupted()) Apply(Eased(ease_, yoyo && IsOdd(cycle) ? 1 - t : t) + offset);
    if (onUpdate_ && !interrupted()) onUpdate_();

    // A tiny duration can complete any number of cycles in one frame.
    constexpr double kMaxReported = 1000;
    const int completed = static_cast<int>(Clamp(cycles - cyclesDone_, 0.0, kMaxReported));
    // A restart has set this to 0 and must not be overwritten. Cycles above the reported maximum
    // are dropped, not called later.
    if (!interrupted()) cyclesDone_ = cycles;
    for (int i = 0; i < completed && onStepComplete_ && !interrupted(); ++i) onStepComplete_();
    return done && !interrupted();
}
