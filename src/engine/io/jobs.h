#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "engine/scene/routine.h"

/// Work that runs on a worker thread. The work owns what it uses, and touches no handle, no `Ref`
/// and no service but the log. The application waits for running jobs before it ends.
class Job {
public:
    static Job Start(std::function<void()> work);

    bool IsDone() const { return outcome_->done; }
    /// Once it is done, throws what the work threw.
    void RethrowError() const;

    /// True once the application is ending; long work looks at this and gives up.
    static bool ShouldStop();

private:
    friend class WorkerPool;

    struct Outcome {
        std::atomic<bool> done = false;
        std::exception_ptr error;
    };

    Job() = default;

    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

/// Waits, frame by frame, until the job is done, and throws what it threw.
Routine WaitFor(Job job);
