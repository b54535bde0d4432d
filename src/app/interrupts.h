#pragma once

#include <chrono>
#include <string>
#include <thread>

/// Ends a run within a few seconds of SIGINT or SIGTERM, even one whose script never returns. The first signal
/// stops the running script at its next interpreted instruction and asks the frame loop to quit in good order;
/// if the run has not ended `kDeadline` later, say in a compiled loop, a watchdog writes the log and ends the
/// process. Either way the status is the signal's, 128 and its number. A second signal ends the run at once, its
/// log written; a signal of the same kind from the same sender within `kOneMoment` of the first is the same one.
///
/// One exists at a time, made and destroyed on the thread that runs the frames, around the whole application, so
/// that the deadline covers its shutdown too.
class InterruptWatch {
public:
    static constexpr std::chrono::seconds kDeadline{3};
    static constexpr std::chrono::milliseconds kOneMoment{500};

    InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch();

    /// The first signal, or 0.
    int caught() const;
    /// For the end of the frame in which the signal came, which ended the call that it found running: the log's
    /// line, which says which signal and the script that it stopped, if one was running. A stop that has not come
    /// by then is withdrawn, so that no script of the shutdown meets it.
    std::string Report() const;

    static int StatusFor(int signal) { return 128 + signal; }

private:
    void Watch() const;

    std::thread watchdog_;
};
