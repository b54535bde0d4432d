#include "engine/io/jobs.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/scene/application.h"

/// Threads are made as the work asks for them, and then kept.
class WorkerPool {
public:
    WorkerPool() {
        App::On(Phase::Quit, [this] { Stop(); });
    }
    ~WorkerPool() { Stop(); }

    void Push(Job job, std::function<void()> work) {
        constexpr size_t kMaxThreads = 8;
        const std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(job), std::move(work));
        if (queue_.size() > idle_ && threads_.size() < kMaxThreads) threads_.emplace_back([this] { Serve(); });
        wake_.notify_one();
    }

    std::atomic<bool> stopping = false;

private:
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping = true;
        }
        wake_.notify_all();
        threads_.clear();
    }

    void Serve() {
        std::unique_lock lock(mutex_);
        while (true) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping || !queue_.empty(); });
            --idle_;
            if (stopping) return;

            auto [job, work] = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                std::exchange(work, nullptr)();
            } catch (const std::exception&) {
                job.outcome_->error = std::current_exception();
            }
            job.outcome_->done = true;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Job, std::function<void()>>> queue_;
    size_t idle_ = 0;
    std::vector<std::jthread> threads_;
};

Job Job::Start(std::function<void()> work) {
    Job job;
    Service<WorkerPool>().Push(job, std::move(work));
    return job;
}

void Job::RethrowError() const {
    if (IsDone() && outcome_->error) std::rethrow_exception(outcome_->error);
}

bool Job::ShouldStop() { return Service<WorkerPool>().stopping; }

Routine WaitFor(Job job) {
    while (!job.IsDone()) co_await NextFrame();
    job.RethrowError();
}
