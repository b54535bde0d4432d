#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/callback.h"

/// An ordered list of handlers. A raise calls the handlers that were there when it began, without
/// allocating; a handler's error reaches the raiser and the later handlers are not called.
template <class... Args>
class Event {
public:
    using Handler = Callback<void(Args...)>;

    /// The part of an event that scripts can hold on to.
    class Slot final : public Counted {
    public:
        void Add(Handler handler) {
            if (handler) Edit().push_back(std::move(handler));
        }

        /// Takes out the last handler that equals this one.
        void Remove(const Handler& handler) {
            std::vector<Handler>& list = Edit();
            const auto last = std::find(list.rbegin(), list.rend(), handler);
            if (last != list.rend()) list.erase(std::next(last).base());
        }

        void Clear() { handlers_ = nullptr; }

        void Raise(Args... args) const {
            const Ref<Handlers> snapshot = handlers_;
            if (!snapshot) return;
            for (const Handler& handler : snapshot->list) handler(args...);
        }

        int Count() const {
            if (!handlers_) return 0;
            const std::vector<Handler>& list = handlers_->list;
            return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Handler& h) { return bool(h); }));
        }

    private:
        struct Handlers final : Counted {
            std::vector<Handler> list;
        };

        /// A list that no raise is walking, rid of the handlers whose owners have ended.
        std::vector<Handler>& Edit() {
            if (!handlers_) handlers_ = MakeRef<Handlers>();
            if (handlers_->refCount() > 1) handlers_ = MakeRef<Handlers>(*handlers_);
            std::erase_if(handlers_->list, [](const Handler& handler) { return !handler; });
            return handlers_->list;
        }

        Ref<Handlers> handlers_;
    };

    Event() = default;
    Event(const Event&) = delete;
    // A script may still hold the slot, and a handler may hold that script value.
    ~Event() { Clear(); }

    /// Replaces every handler; none empties the event.
    Event& operator=(Handler handler) {
        Clear();
        Add(std::move(handler));
        return *this;
    }

    void Add(Handler handler) { slot()->Add(std::move(handler)); }
    void Remove(const Handler& handler) { slot()->Remove(handler); }
    void Clear() {
        if (slot_) slot_->Clear();
    }

    explicit operator bool() const { return slot_ && slot_->Count() > 0; }

    /// Raising an event without handlers does nothing.
    void operator()(Args... args) const {
        if (slot_) slot_->Raise(args...);
    }

    const Ref<Slot>& slot() const {
        if (!slot_) slot_ = MakeRef<Slot>();
        return slot_;
    }

private:
    mutable Ref<Slot> slot_;
};
