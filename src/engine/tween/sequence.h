#pragma once

#include <vector>

#include "engine/tween/tween.h"

/// Tweens and calls on one time line. It is put together before its first step. It owns its tweens,
/// each of which takes its start value when its turn comes.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }

    /// Throws for a tween that has begun, never ends, is a sequence or belongs to one already.
    Ref<Sequence> Insert(Seconds at, Ref<Tween> tween);
    Ref<Sequence> Append(Ref<Tween> tween) { return Insert(duration_, std::move(tween)); }
    Ref<Sequence> InsertCallback(Seconds at, Action action);
    Ref<Sequence> AppendCallback(Action action) { return InsertCallback(duration_, std::move(action)); }
    Ref<Sequence> AppendInterval(Seconds interval) { return InsertCallback(duration_ + interval, nullptr); }

private:
    struct Entry {
        double start = 0;
        double end = 0;
        Ref<Tween> tween;
        Action action;
        bool finished = false;
    };

    void Apply(float progress) override;
    void EndCycle(float progress) override { Apply(progress); }
    void ReleaseCallbacks() override;

    Ref<Sequence> Add(Entry entry);
    void RewindTo(double time);

    std::vector<Entry> entries_;  ///< By start.
    double position_ = 0;
};
