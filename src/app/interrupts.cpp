#include "app/interrupts.h"

#include <fmt/core.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/log_file.h"
#include "engine/lua/state.h"
#include "script/lua_manager.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

/// What the handler, the script hook and the watchdog share. Not a service: a signal may arrive while one is
/// being made, and the watchdog runs on a thread of its own.
struct Interrupts {
    pthread_t framesThread{};
    volatile std::sig_atomic_t signal = 0;
    /// At the signal: the outermost call of the program's into the scripts, and whether a script ran.
    std::atomic<const char*> call = nullptr;
    std::atomic<bool> scriptRunning = false;
    /// Where the hook stopped the script, and in which call; written on the frames thread before `stopped`.
    char place[256] = {};
    const char* stoppedCall = nullptr;
    std::atomic<bool> stopped = false;

    sem_t caught{};
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
};

Interrupts interrupts;

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

/// The call's name, or a description of it.
std::string_view CallName(const char* call) { return call ? call : "a call of the program's into the scripts"; }

/// In the script hook, on the frames thread.
void NoteStop(const char* place) {
    if (interrupts.stopped) return;
    std::snprintf(interrupts.place, sizeof interrupts.place, "%s", place);
    interrupts.stoppedCall = Lua::LuaManager::CallUnderWay::Outermost();
    interrupts.stopped.store(true, std::memory_order_release);
}

void OnSignal(int signal) {
    const int savedErrno = errno;
    if (!pthread_equal(pthread_self(), interrupts.framesThread)) {
        // A script may only be stopped from the thread that runs it.
        pthread_kill(interrupts.framesThread, signal);
    } else {
        for (const int each : kSignals) std::signal(each, SIG_DFL);
        interrupts.call = Lua::LuaManager::CallUnderWay::Outermost();
        interrupts.scriptRunning = Lua::State::Interrupt(NoteStop);
        interrupts.signal = signal;
        sem_post(&interrupts.caught);
    }
    errno = savedErrno;
}

/// For a run that has not ended by the deadline.
std::string StuckReport() {
    const std::string quitting =
        fmt::format("quitting on {} without waiting any longer: ", SignalName(interrupts.signal));
    const char* call = Lua::LuaManager::CallUnderWay::Outermost();
    if (!call && !interrupts.scriptRunning) {
        return fmt::format("{}the run had not ended {} s later", quitting, InterruptWatch::kDeadline.count());
    }
    const std::string running =
        fmt::format("{}a script was still running {} s later, in {}", quitting, InterruptWatch::kDeadline.count(),
                    CallName(call ? call : interrupts.call.load()));
    const bool stoppedThisOne =
        interrupts.stopped.load(std::memory_order_acquire) && (!call || call == interrupts.stoppedCall);
    if (stoppedThisOne) return fmt::format("{}, and it went on after it was stopped at {}", running, interrupts.place);
    // The hook was set for the script that ran at the signal, and only compiled code or a finaliser never meets it.
    return interrupts.scriptRunning ? running + ", in compiled code or a finaliser, whose place cannot be seen"
                                    : running;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    interrupts.framesThread = pthread_self();
    interrupts.signal = 0;
    interrupts.scriptRunning = interrupts.stopped = false;
    interrupts.finished = false;
    sem_init(&interrupts.caught, 0, 0);
    watchdog_ = std::thread([this] { Watch(); });

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    // The other one waits for the handler, and then finds the default action.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

InterruptWatch::~InterruptWatch() {
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    {
        const std::scoped_lock hold(interrupts.lock);
        interrupts.finished = true;
    }
    interrupts.ended.notify_one();
    sem_post(&interrupts.caught);
    watchdog_.join();
    sem_destroy(&interrupts.caught);
}

int InterruptWatch::caught() const { return interrupts.signal; }

std::string InterruptWatch::Report() const {
    Lua::State::Interrupt(nullptr);
    const std::string quitting = fmt::format("quitting on {}", SignalName(interrupts.signal));
    if (!interrupts.scriptRunning) return quitting;
    if (!interrupts.stopped.load(std::memory_order_acquire)) {
        return fmt::format("{}: a script was running, in {}", quitting, CallName(interrupts.call));
    }
    return fmt::format("{}: a script was running, in {}, and was stopped at {}", quitting,
                       CallName(interrupts.stoppedCall), interrupts.place);
}

void InterruptWatch::Watch() const {
    while (sem_wait(&interrupts.caught) != 0) {
    }
    std::unique_lock hold(interrupts.lock);
    if (interrupts.ended.wait_for(hold, kDeadline, [] { return interrupts.finished; })) return;
    hold.unlock();

    // The frames thread may be anywhere, the logger's own services included, so this goes around them.
    const std::string line = StuckReport();
    std::fprintf(stdout, "error: %s\n", line.c_str());
    std::fflush(stdout);
    Util::WriteLogNow(line);
    std::_Exit(StatusFor(interrupts.signal));
}
