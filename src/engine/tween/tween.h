#pragma once

#include <string>
#include <variant>

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/tween/ease.h"

enum class LoopType { Restart, Yoyo, Incremental };
constexpr auto EnumNames(LoopType) { return NumberedNames("Restart", "Yoyo", "Incremental"); }

/// What tweens can be killed by: an object, a record, a text or a number.
using TweenId = std::variant<std::monostate, Handle<Tracked>, Ref<Counted>, std::string, double>;

/// A change over scaled time; tweens.h makes them. It ends when it completes, when it is killed, when
/// its target is destroyed or when one of its callbacks fails, and then lets go of its callbacks.
class Tween : public Counted {
public:
    // Each returns the tween, so that settings can be chained.
    Ref<Tween> SetEase(Ease ease);
    Ref<Tween> SetDelay(Seconds delay);
    /// 0 and 1 play once; a negative count repeats without end.
    Ref<Tween> SetLoops(int count, LoopType type);
    Ref<Tween> SetUnscaled(bool unscaled);
    Ref<Tween> SetId(TweenId id);
    /// The tween ends with its target, and `Tweens::Kill` finds it by it.
    Ref<Tween> SetTarget(Handle<Tracked> target);
    Ref<Tween> OnUpdate(Action action);
    Ref<Tween> OnStepComplete(Action action);
    /// The tween is no longer active when this is called.
    Ref<Tween> OnComplete(Action action);

    bool IsActive() const { return !ended_ && (target_.id() == HandleId() || target_); }
    /// Ends it without completing it.
    void Kill();

protected:
    /// A negative duration counts as 0; such a tween completes at its first step.
    explicit Tween(Seconds duration) : duration_(duration > 0 ? duration : 0) {}

    /// Takes the start value, when the delay is over.
    virtual void Begin() {}
    /// `progress` is eased: 0 at the start value, 1 at the end value, and beyond where the ease or an
    /// incremental loop goes beyond.
    virtual void Apply(float progress) = 0;
    /// A cycle ended at `progress`, and the next has begun, between two steps.
    virtual void EndCycle(float /*progress*/) {}
    virtual void ReleaseCallbacks() {}

    /// Runs again from the beginning, without the delay.
    void Restart();

private:
    friend class Sequence;
    friend class TweenRunner;

    /// Moves to `time` after the delay and calls the callbacks. True when it has reached its end.
    bool Seek(double time);
    void Step(Seconds delta);
    double TotalLength() const;

    Seconds duration_;
    Seconds delay_ = 0;
    double elapsed_ = 0;
    double cyclesDone_ = 0;
    int loops_ = 1;
    int restarts_ = 0;
    Ease ease_ = Ease::Unset;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool begun_ = false;
    bool ended_ = false;
    bool nested_ = false;  ///< A sequence moves it, not the runner.
    Handle<Tracked> target_;
    Action onUpdate_;
    Action onStepComplete_;
    Action onComplete_;
    TweenId id_;
};

/// Drives a value through a getter and a setter.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(Callback<T()> get, Callback<void(T)> set, T end, Seconds duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    /// Runs again from the beginning, from the present value to a new end.
    void Retarget(T end) {
        end_ = end;
        Restart();
    }

private:
    void Begin() override { start_ = get_(); }

    void Apply(float progress) override {
        if constexpr (std::is_integral_v<T>) {
            set_(RoundToInt(start_ + (static_cast<double>(end_) - start_) * progress));
        } else {
            set_(progress == 1 ? end_ : LerpUnclamped(start_, end_, progress));
        }
    }

    void ReleaseCallbacks() override {
        get_ = nullptr;
        set_ = nullptr;
    }

    Callback<T()> get_;
    Callback<void(T)> set_;
    T start_{};
    T end_;
};
