#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

class Component;
class RunningRoutine;

/// What a routine waits for. Only `EndOfFrame` can end in the frame in which the wait began.
struct Wait {
    enum class For : uint8_t { NextFrame, EndOfFrame, GameTime, RealTime };

    bool await_ready() const { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        frame.promise().Suspend(*this);
    }
    void await_resume() const {}

    For what = For::NextFrame;
    Seconds duration = 0;
};

inline Wait NextFrame() { return {Wait::For::NextFrame}; }
/// After this frame has been drawn; from there, the end of the next one.
inline Wait EndOfFrame() { return {Wait::For::EndOfFrame}; }
/// In scaled time, which stands still at time scale 0.
inline Wait GameDelay(Seconds duration) { return {Wait::For::GameTime, duration}; }
inline Wait RealDelay(Seconds duration) { return {Wait::For::RealTime, duration}; }

namespace detail {

/// One call in the chain of routines that await each other.
class RoutineCall {
public:
    RoutineCall() = default;

    /// A method's `this` is as safe after a wait as before it: a record is kept alive, and the
    /// routine ends with a component.
    template <class Self, class... Rest>
    explicit RoutineCall(Self& self, Rest&...) {
        if constexpr (std::is_base_of_v<Tracked, Self>) watched_ = self.handleId();
        if constexpr (std::is_base_of_v<Counted, Self>) kept_ = const_cast<std::remove_const_t<Self>*>(&self);
    }

    struct Return {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return call.Leave(); }
        void await_resume() const noexcept {}

        RoutineCall& call;
    };

    std::suspend_always initial_suspend() const { return {}; }
    Return final_suspend() noexcept { return {*this}; }
    void unhandled_exception() { error_ = std::current_exception(); }

    /// Makes this the innermost call of the routine that `caller` belongs to.
    std::coroutine_handle<> Enter(RoutineCall& caller);
    void Suspend(Wait wait);
    void RethrowError() const {
        if (error_) std::rethrow_exception(error_);
    }

    std::coroutine_handle<> frame;

private:
    friend class ::RunningRoutine;

    std::coroutine_handle<> Leave();
    bool SelfIsGone() const { return watched_.generation != 0 && !Service<HandleTable>().Find(watched_); }

    RunningRoutine* routine_ = nullptr;
    RoutineCall* caller_ = nullptr;
    HandleId watched_;
    Ref<Counted> kept_;
    std::exception_ptr error_;
};

template <class Result>
struct RoutineResult {
    void return_value(Result result) { value = std::move(result); }
    Result Take() { return std::move(*value); }

    std::optional<Result> value;
};

template <>
struct RoutineResult<void> {
    void return_void() {}
    void Take() {}
};

}  // namespace detail

/// A coroutine that has not begun. Start it (`Component::StartRoutine`, `StartTimedRoutine`), or
/// `co_await` it inside another, which gives its result or its error. It takes its arguments by
/// value and is never a capturing lambda.
template <class Result>
class [[nodiscard]] RoutineOf {
public:
    struct promise_type : detail::RoutineCall, detail::RoutineResult<Result> {
        using detail::RoutineCall::RoutineCall;

        RoutineOf get_return_object() {
            frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return RoutineOf(this);
        }
    };

    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : call_(std::exchange(other.call_, nullptr)) {}
    RoutineOf& operator=(RoutineOf other) noexcept {
        std::swap(call_, other.call_);
        return *this;
    }
    ~RoutineOf() {
        if (call_) call_->frame.destroy();
    }

    /// False once it has been handed on.
    explicit operator bool() const { return call_ != nullptr; }

    bool await_ready() const {
        if (!call_) throw Error("a routine can run only once");
        return false;
    }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        return call_->Enter(caller.promise());
    }
    Result await_resume() {
        call_->RethrowError();
        return call_->Take();
    }

private:
    friend class RunningRoutine;

    explicit RoutineOf(promise_type* call) : call_(call) {}

    promise_type* call_ = nullptr;
};

using Routine = RoutineOf<void>;

/// A routine that has been started.
class RunningRoutine final : public Counted {
public:
    bool IsRunning() const;
    /// A routine that stops itself runs on to its next wait. The locals of a stopped routine are
    /// destroyed at the end of the frame, never under a running call.
    void Stop() { ended_ = true; }

private:
    friend class detail::RoutineCall;
    friend class RoutineScheduler;

    void Begin(Routine routine);
    void Resume();

    Routine root_;
    detail::RoutineCall* innermost_ = nullptr;
    Handle<Component> owner_;
    /// The owner's count of switch-offs at the start, unless the routine runs on through them.
    std::optional<uint32_t> ownerEpoch_;
    Wait::For waitingFor_ = Wait::For::NextFrame;
    int earliestFrame_ = 0;
    double wakeTime_ = 0;
    bool ended_ = false;
    /// Some call of the routine has watched an object, so its chain must be looked at; most never do.
    bool watches_ = false;
};

/// What starting a routine returns. An empty one is simply not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(Ref<RunningRoutine> routine) : routine_(std::move(routine)) {}

    bool IsRunning() const { return routine_ && routine_->IsRunning(); }
    void Stop() const {
        if (routine_) routine_->Stop();
    }

    const Ref<RunningRoutine>& routine() const { return routine_; }

private:
    Ref<RunningRoutine> routine_;
};

/// Runs `routine` up to its first wait. It runs on while the owner's object is switched off, and ends
/// when the owner is destroyed.
RoutineHandle StartTimedRoutine(Handle<Component> owner, Routine routine);
/// The same for a routine of a static service, which ends with the application.
RoutineHandle StartServiceRoutine(Routine routine);
