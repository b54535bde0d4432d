#pragma once

#include <cmath>
#include <deque>
#include <tuple>
#include <vector>

#include "engine/base/callback.h"
#include "engine/scene/component.h"

class ITimerUpdate {
public:
    virtual void Update(Seconds deltaTime_with_timescale, Seconds deltaTime_without_timescale) = 0;

protected:
    ~ITimerUpdate() = default;
};

/// Steps one timer manager each frame.
class ITimerUpdateDriver final : public Component {
public:
    /// On a new object that is kept across scene loads.
    static Handle<ITimerUpdateDriver> Create(std::string name, ITimerUpdate& timer);

    ITimerUpdate* timer = nullptr;

private:
    void Update() override;
};

/// Pooled timers: `TimerMgr<>` for callbacks without an argument, `TimerMgr<T>` for those with one.
///
/// A timer counts from the step after it was added and fires at most once a step. Ids belong to the
/// pooled records: a later timer gets the id of one that has ended, so its holder must forget it.
/// A timer ends, without completing, with the owner of its `on_update`.
template <class... Arg>
class TimerMgr final : public ITimerUpdate {
public:
    using Handler = Callback<void(Arg...)>;

    static TimerMgr& Inst() {
        TimerMgr& self = Service<TimerMgr>();
        if (!self.driver_) {
            const std::string name = sizeof...(Arg) == 0 ? "TimerMgr" : TypeName(typeid(TimerMgr));
            self.driver_ = ITimerUpdateDriver::Create(name, self);
        }
        return self;
    }

    /// An `interval` of 0 fires at every step. With a positive `repeat` the timer ends after that many
    /// firings, and calls `on_complete`, if there is one, a step later. Returns the id.
    int AddTimer(Handler on_update, Arg... on_update_arg, Handler on_complete, Arg... on_complete_arg, Seconds interval,
                 int repeat, bool with_time_scale) {
        if (!on_update.target()) throw Error("a timer needs a callback");
        if (free_.empty()) free_.push_back(&records_.emplace_back(TimerInfo{static_cast<int>(records_.size()) + 1}));
        TimerInfo& info = *pending_.emplace_back(free_.back());
        free_.pop_back();
        info = {info.instID,
                std::move(on_update),
                {std::move(on_update_arg)...},
                std::move(on_complete),
                {std::move(on_complete_arg)...},
                interval,
                repeat,
                with_time_scale};
        return info.instID;
    }

    // Removing never calls `on_complete`. A timer that is already marked counts as found.
    bool RemoveTimerById(int id) {
        return Mark([&](const TimerInfo& info) { return info.instID == id; }, 1) > 0;
    }
    bool RemoveFirstTimerByCallback(const Handler& callback) {
        return Mark([&](const TimerInfo& info) { return info.on_update == callback; }, 1) > 0;
    }
    int RemoveAllTimerByCallback(const Handler& callback) {
        return Mark([&](const TimerInfo& info) { return info.on_update == callback; }, INT32_MAX);
    }

    /// A callback's error ends the step; the timers behind it miss that step.
    void Update(Seconds deltaTime_with_timescale, Seconds deltaTime_without_timescale) override {
        RecycleMarked(pending_);
        active_.insert(active_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        for (TimerInfo* info : active_) {
            Step(*info, info->with_time_scale ? deltaTime_with_timescale : deltaTime_without_timescale);
        }
        RecycleMarked(active_);
    }

    int count() const { return static_cast<int>(active_.size() + pending_.size()); }

private:
    struct TimerInfo {
        int instID = -1;
        Handler on_update;
        std::tuple<Arg...> on_update_arg;
        Handler on_complete;
        std::tuple<Arg...> on_complete_arg;
        Seconds interval = 0;
        int repeat = 0;
        bool with_time_scale = false;
        bool remove = false;
        int act_times = 0;
        Seconds elapsed = 0;
    };

    static void Step(TimerInfo& info, Seconds delta) {
        if (info.remove) return;
        if (info.repeat > 0 && info.act_times >= info.repeat) {
            info.remove = true;
            if (info.on_complete) std::apply(info.on_complete, info.on_complete_arg);
            return;
        }
        if (!info.on_update) {
            info.remove = true;
            return;
        }
        if (info.interval != 0) {
            info.elapsed += delta;
            if (!(info.elapsed >= info.interval)) return;
            info.elapsed = std::fmod(info.elapsed, info.interval);
        }
        // Counted first, so that a failing one-shot timer does not fire for ever and starve the rest.
        ++info.act_times;
        std::apply(info.on_update, info.on_update_arg);
    }

    template <class Match>
    int Mark(Match match, int limit) {
        int marked = 0;
        for (const auto* list : {&active_, &pending_}) {
            for (TimerInfo* info : *list) {
                if (!match(*info)) continue;
                info->remove = true;
                if (++marked == limit) return marked;
            }
        }
        return marked;
    }

    void RecycleMarked(std::vector<TimerInfo*>& list) {
        std::erase_if(list, [&](TimerInfo* info) {
            if (!info->remove) return false;
            *info = {info->instID};
            free_.push_back(info);
            return true;
        });
    }

    std::deque<TimerInfo> records_;
    std::vector<TimerInfo*> active_;
    std::vector<TimerInfo*> pending_;
    std::vector<TimerInfo*> free_;
    Handle<ITimerUpdateDriver> driver_;
};
