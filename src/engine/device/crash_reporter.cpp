/*
 * Leaves a report when a fatal signal ends the process, and files it at the next start. Init
 * prepares the heading, files an earlier report and installs the handlers, in that order. The
 * handler writes the heading and the stack trace to a fixed path, whose existence is the sign of a
 * crash for the next run. Apart from that, logged exceptions can be collected in a text file of
 * their own. All of it shares the one Reporter service.
 */
#include "engine/device/crash_reporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <memory>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"

namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kHandlerStackSize = 4 << 20;
constexpr int kMaxExceptions = 100;

struct Reporter {
    // The members are freed after this body, so the handlers and the earlier stack are put back
    // while the handler's stack still exists.
    ~Reporter() {
        if (!handlerStack) return;
        RestoreHandlers();
        sigaltstack(&earlierStack, nullptr);
    }

    void RestoreHandlers() const {
        for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &earlierHandlers[i], nullptr);
    }

    // The paths and the heading are composed ahead of time, so that the handler has no strings to
    // build before it writes the heading.
    const std::string folder = App::WritablePath() + "/crashes";
    const std::string reportPath = folder + "/crash.txt";
    std::string heading;
    std::array<struct sigaction, kFatalSignals.size()> earlierHandlers{};
    /// A stack overflow leaves the handler no room on the thread's own stack.
    std::unique_ptr<char[]> handlerStack;
    stack_t earlierStack{};
    int exceptionCount = 0;
    bool notingExceptions = false;
    bool lastRunCrashed = false;
    bool debug = false;
};

void Put(int file, std::string_view text) {
    // A failed or partial write is passed over, as a crashing process can do nothing about it.
    [[maybe_unused]] const auto written = write(file, text.data(), text.size());
}

void PutStackTrace(int file) {
    constexpr size_t kMaxFrames = 64;
    backward::StackTrace trace;
    trace.load_here(kMaxFrames);
    backward::TraceResolver resolver;
    resolver.load_stacktrace(trace);
    for (size_t i = 0; i < trace.size(); ++i) {
        const backward::ResolvedTrace frame = resolver.resolve(trace[i]);
        const std::string place = frame.source.filename.empty()
                                      ? frame.object_filename
                                      : fmt::format("{}:{}", frame.source.filename, frame.source.line);
        Put(file, fmt::format("#{} {} {} ({})\n", i, frame.addr, frame.object_function, place));
    }
}

/// The heading is written with calls that are safe in a handler. Naming the frames needs the heap,
/// which may be broken or locked, so an alarm ends the process if that hangs.
void OnFatalSignal(int number) {
    constexpr unsigned kPatienceSeconds = 20;
    const Reporter& reporter = Service<Reporter>();
    // Comes first, so that a second fault while reporting goes to the earlier handlers and does
    // not enter this one again.
    reporter.RestoreHandlers();
    alarm(kPatienceSeconds);
    mkdir(reporter.folder.c_str(), 0777);
    if (const int file = open(reporter.reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666); file >= 0) {
        // Written before the trace, so the report names the program and the signal even if the
        // trace never finishes.
        for (const char* text : {reporter.heading.c_str(), sigdescr_np(number), "\n"}) Put(file, text);
        PutStackTrace(file);
        close(file);
    }
    // The signal is blocked while its own handler runs, so this one is delivered on return, to the
    // earlier handler that was put back above. By default that ends the process with the true
    // signal.
    raise(number);
}

void InstallHandlers(Reporter& reporter) {
    reporter.handlerStack = std::make_unique_for_overwrite<char[]>(kHandlerStackSize);
    const stack_t stack{.ss_sp = reporter.handlerStack.get(), .ss_size = kHandlerStackSize};
    // An alternate stack belongs to the calling thread alone, here the one that runs Init.
    sigaltstack(&stack, &reporter.earlierStack);

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // Without this flag the handler would run on the stack that may have overflowed.
    action.sa_flags = SA_ONSTACK;
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        sigaction(kFatalSignals[i], &action, &reporter.earlierHandlers[i]);
}

void FileLastReport(Reporter& reporter) {
    struct stat report {};
    reporter.lastRunCrashed = stat(reporter.reportPath.c_str(), &report) == 0;
    if (!reporter.lastRunCrashed) return;
    const std::string filed = fmt::format("{}/crash-{}.txt", reporter.folder, report.st_mtime);
    // Moving the report away clears the sign of a crash, so a clean run next time finds none. One
    // modified at 1700000000 becomes crash-1700000000.txt.
    rename(reporter.reportPath.c_str(), filed.c_str());
    Log::Warning("the last run crashed; its report is {}", filed);
}

void NoteException(std::string_view message, LogType type) {
    Reporter& reporter = Service<Reporter>();
    if (type != LogType::Exception || reporter.exceptionCount == kMaxExceptions) return;
    const std::string path = reporter.folder + "/exceptions.txt";
    // The first exception of a run replaces the file of the run before; the next 99 are appended,
    // and later ones are dropped.
    if (reporter.exceptionCount++ == 0) Files::Write(path, reporter.heading);
    Files::Append(path, fmt::format("{}\n\n", message));
}

}  // namespace

// Init reads this once, so it has an effect only when set before.
void CrashReporter::SetDebugMode(bool debug) { Service<Reporter>().debug = debug; }

void CrashReporter::Init(const std::string& appId) {
    Reporter& reporter = Service<Reporter>();
    // The handler's stack doubles as the mark that Init has run.
    if (reporter.handlerStack) return;
    reporter.heading = fmt::format("{} {} {}\n", Settings::Text("packageName"), Settings::Text("version"), appId);
    // Must precede the handlers, because a crash from then on would overwrite the old report.
    FileLastReport(reporter);
    InstallHandlers(reporter);
    if (reporter.debug) Log::Info("crash reports go to {}", reporter.folder);
}

void CrashReporter::EnableExceptionHandler() {
    // A second call would otherwise add the listener again and note each exception twice.
    if (std::exchange(Service<Reporter>().notingExceptions, true)) return;
    Log::messageLogged().Add(NoteException);
    App::On(Phase::Quit, [] { Log::messageLogged().Remove(NoteException); });
}

bool CrashReporter::LastRunCrashed() { return Service<Reporter>().lastRunCrashed; }
