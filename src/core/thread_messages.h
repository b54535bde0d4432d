#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/scene/scene_object.h"

/// The callback crosses threads, so it holds no `Ref` and no `Callback`.
template <class T>
struct ThreadCallbackInfo {
    std::function<void(T)> callback;
    T arg;
};

/// How a worker thread hands a result to the main thread.
template <class T>
class MultiThreadMsgMgr {
public:
    /// The main thread asks first, before any worker can.
    static MultiThreadMsgMgr& Instance() { return Service<MultiThreadMsgMgr>(); }

    virtual ~MultiThreadMsgMgr() = default;

    /// From any thread.
    void PushCallback(std::function<void(T)> callback, T arg) {
        const std::lock_guard lock(locker);
        if (disposed_) throw Error("the callback queue has been disposed of");
        msg_queues.push_back({std::move(callback), std::move(arg)});
    }

    /// Runs the callbacks in the order of their pushes, those that they push included. After an
    /// error the rest stay queued.
    void Update() {
        const std::lock_guard lock(locker);
        while (!msg_queues.empty()) {
            const ThreadCallbackInfo<T> info = std::move(msg_queues.front());
            msg_queues.pop_front();
            info.callback(info.arg);
        }
    }

    virtual void Dispose() {
        const std::lock_guard lock(locker);
        msg_queues.clear();
        disposed_ = true;
    }

private:
    std::recursive_mutex locker;
    std::deque<ThreadCallbackInfo<T>> msg_queues;
    bool disposed_ = false;
};

/// Drains the int queue once a frame.
class ThreadsMsgPoll final : public Component {
public:
    /// Makes the poller and the int queue when they are missing.
    static Handle<ThreadsMsgPoll> Isntance();

private:
    void Update() override { MultiThreadMsgMgr<int>::Instance().Update(); }
};
