#include "app/interrupts.h"

#include <fmt/core.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/log_file.h"
#include "engine/lua/state.h"
#include "script/lua_manager.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

/// What the handler, the script hook and the watchdog share. Not a service: a signal may arrive while one is
/// being made, and the watchdog runs on a thread of its own.
struct Interrupts {
    pthread_t framesThread{};
    /// The first signal, once the frames thread has heard it.
    volatile std::sig_atomic_t signal = 0;
    /// The first signal's kind, sender and time, which tell a second signal from one of the same moment:
    /// `first` is claimed before the other two are written, and `firstHeard` is set after.
    std::atomic<int> first = 0;
    std::atomic<bool> firstHeard = false;
    pid_t sender = 0;
    int64_t firstTime = 0;
    /// A second signal, which ends the run at once.
    std::atomic<int> second = 0;
    /// At the signal: the outermost call of the program's into the scripts, and whether a script ran.
    std::atomic<const char*> call = nullptr;
    std::atomic<bool> scriptRunning = false;
    /// Where the hook stopped the script, and in which call; written on the frames thread before `stopped`.
    char place[256] = {};
    const char* stoppedCall = nullptr;
    std::atomic<bool> stopped = false;

    /// Posted at the first signal, at a second one and at the end of the run.
    sem_t woken{};
    std::atomic<bool> finished = false;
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

/// The signal that the handler passes on to the frames thread carries this.
constexpr int kPassedOn = 0x51a7;

int64_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

/// On the frames thread, for the first signal.
void StopScript(int signal) {
    interrupts.call = Lua::LuaManager::CallUnderWay::Outermost();
    interrupts.scriptRunning = Lua::State::Interrupt(NoteStop);
    interrupts.signal = signal;
    sem_post(&interrupts.woken);
}

/// On any thread. Whatever the thread, it only writes what the frames thread and the watchdog read.
void OnSignal(int signal, siginfo_t* info, void* /*context*/) {
    const int savedErrno = errno;
    const pid_t self = getpid();
    if (info->si_code == SI_QUEUE && info->si_pid == self && info->si_value.sival_int == kPassedOn) {
        StopScript(signal);
        errno = savedErrno;
        return;
    }

    const int64_t now = Milliseconds();
    int none = 0;
    if (interrupts.first.compare_exchange_strong(none, signal)) {
        interrupts.sender = info->si_pid;
        interrupts.firstTime = now;
        interrupts.firstHeard.store(true, std::memory_order_release);
        // A script may only be stopped from the thread that runs it.
        if (pthread_equal(pthread_self(), interrupts.framesThread)) {
            StopScript(signal);
        } else {
            pthread_sigqueue(interrupts.framesThread, signal, sigval{.sival_int = kPassedOn});
        }
    } else {
        // The other thread's handler has the first one, and writes two words: it cannot be this thread, whose
        // signals wait while it handles one.
        while (!interrupts.firstHeard.load(std::memory_order_acquire)) {
        }
        // A sender that signals the program and its process group, as `timeout` does, reaches it twice at once.
        const bool sameMoment = signal == interrupts.first && info->si_pid == interrupts.sender &&
                                now - interrupts.firstTime < InterruptWatch::kOneMoment.count();
        int noSecond = 0;
        if (!sameMoment && interrupts.second.compare_exchange_strong(noSecond, signal)) sem_post(&interrupts.woken);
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
    // The hook was set for the script that ran at the signal, and only compiled code, a finaliser or a library call
    // that waits (a read of `io.popen`'s, say) never meets it.
    return interrupts.scriptRunning
               ? running + ", in compiled code, a finaliser or a library call that waits, whose place cannot be seen"
               : running;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    interrupts.framesThread = pthread_self();
    interrupts.signal = 0;
    interrupts.first = interrupts.second = 0;
    interrupts.firstHeard = false;
    interrupts.scriptRunning = interrupts.stopped = false;
    interrupts.finished = false;
    sem_init(&interrupts.woken, 0, 0);
    watchdog_ = std::thread([this] { Watch(); });

    // The handler stays for the whole run: a signal of the same moment is let go, and a second one is the
    // watchdog's to end the run with, after the log.
    struct sigaction action = {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

InterruptWatch::~InterruptWatch() {
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    interrupts.finished = true;
    sem_post(&interrupts.woken);
    watchdog_.join();
    sem_destroy(&interrupts.woken);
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
    const auto wait = [](const timespec* until) {
        while ((until ? sem_clockwait(&interrupts.woken, CLOCK_MONOTONIC, until) : sem_wait(&interrupts.woken)) != 0) {
            if (errno == ETIMEDOUT) return false;
        }
        return true;
    };
    // Until the first signal, and then until the deadline; a second signal may come at any time.
    bool signalled = false;
    timespec deadline{};
    for (;;) {
        if (!wait(signalled ? &deadline : nullptr)) break;
        if (interrupts.finished) return;
        if (interrupts.second) break;
        if (interrupts.signal && !signalled) {
            signalled = true;
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += kDeadline.count();
        }
    }

    // The frames thread may be anywhere, the logger's own services included, so this goes around them.
    const int second = interrupts.second;
    const std::string line = second ? fmt::format("quitting on {} at once: it came after {}", SignalName(second),
                                                  SignalName(interrupts.first))
                                    : StuckReport();
    std::fprintf(stdout, "error: %s\n", line.c_str());
    std::fflush(stdout);
    Util::WriteLogNow(line);
    std::_Exit(StatusFor(second ? second : interrupts.signal));
}
