/*
 * Plays tweens and callbacks along one timeline. Entries are kept sorted by start; `Apply` turns
 * progress into a time, rewinds if that lies before the last one, then seeks the unfinished
 * entries that have started and fires their completions.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/scene/clock.h"

Ref<Sequence> Sequence::Insert(Seconds at, Ref<Tween> tween) {
    if (tween->begun_ || tween->nested_ || tween.As<Sequence>()) throw Error("this tween cannot join a sequence");
    // The tween's own delay becomes part of its start: inserted at 1 with a delay of 0.5 and a
    // length of 2, it spans 1.5 to 3.5.
    const double start = std::max(at, 0.0f) + tween->delay_;
    Add({start, start + tween->TotalLength(), tween});
    tween->nested_ = true;
    return this;
}

Ref<Sequence> Sequence::InsertCallback(Seconds at, Action action) {
    return Add({std::max(at, 0.0f), std::max(at, 0.0f), nullptr, std::move(action)});
}

Ref<Sequence> Sequence::Add(Entry entry) {
    if (begun_ || ended_) throw Error("a sequence cannot be changed once it has begun");
    if (!std::isfinite(static_cast<Seconds>(entry.end))) throw Error("what never ends cannot join a sequence");
    duration_ = std::max(duration_, static_cast<Seconds>(entry.end));
    // Entries with equal starts keep the order in which they were added.
    const auto later = std::ranges::upper_bound(entries_, entry.start, {}, &Entry::start);
    entries_.insert(later, std::move(entry));
    return this;
}

void Sequence::Apply(float progress) {
    // Progress 2.25 becomes 0.25, while a whole 2 becomes 1, the end of a round and not the start
    // of the next.
    if (loopType_ == LoopType::Incremental && progress > 1) progress -= std::ceil(progress) - 1;
    // The duration is rounded, so the end is made to lie beyond every entry.
    const double time = progress >= 1 ? kInfinity : double{progress} * duration_;
    if (time < std::exchange(position_, time)) RewindTo(time);

    for (size_t i = 0; i < entries_.size() && entries_[i].start <= time + kTimeTolerance; ++i) {
        if (entries_[i].finished) continue;
        // A copy, because the calls below may end the sequence and empty `entries_`.
        const Entry entry = entries_[i];
        const bool live = entry.tween && entry.tween->IsActive();
        const bool finished = !live || entry.tween->Seek(time - entry.start);
        if (ended_) return;
        entries_[i].finished = finished;
        const Action complete = live ? entry.tween->onComplete_ : entry.action;
        if (finished && complete) complete();
    }
}

void Sequence::RewindTo(double time) {
    // Backwards, so that where two tweens drive the same value, the earlier one has the last word.
    for (size_t i = entries_.size(); i-- > 0 && !ended_;) {
        if (entries_[i].end < time) continue;
        entries_[i].finished = false;
        const Entry entry = entries_[i];
        if (entry.tween && entry.tween->begun_ && entry.tween->IsActive() && entry.start > time) entry.tween->Seek(0);
    }
}

void Sequence::ReleaseCallbacks() {
    // The list is emptied before the first `Kill`, so nothing that sets off can find the old
    // entries.
    for (const Entry& entry : std::exchange(entries_, {})) {
        if (entry.tween) entry.tween->Kill();
    }
}
