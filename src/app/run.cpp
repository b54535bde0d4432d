#include "app/run.h"

#include <chrono>
#include <thread>

#include "app/interrupts.h"
#include "app/wiring.h"
#include "core/game_main.h"
#include "engine/assets/bundle.h"
#include "engine/base/log.h"
#include "engine/input/replay.h"
#include "engine/input/window_events.h"
#include "engine/io/files.h"
#include "engine/render/pipeline.h"
#include "engine/render/window.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_rate.h"
#include "resources/update/down_progress.h"
#include "script/lua_manager.h"

namespace {

constexpr int kFailedStart = 1;

/// The first line of the last error that the main thread logged, for the line that ends a run without scripts.
class LastError {
public:
    LastError() { Log::messageLogged().Add(note_); }
    LastError(const LastError&) = delete;
    LastError& operator=(const LastError&) = delete;
    ~LastError() { Log::messageLogged().Remove(note_); }

    std::string Describe() const { return error_.empty() ? "" : "; the last error: " + error_; }

private:
    std::string error_;
    const Callback<void(std::string_view, LogType)> note_ = [this](std::string_view message, LogType type) {
        if (type >= LogType::Error) error_ = message.substr(0, message.find('\n'));
    };
};

/// A game whose scripts never started must not look like one that ran, to a build that tries it; the last line
/// says why.
int Conclude(int status, const LastError& lastError) {
    if (status != 0) return status;
    if (Lua::LuaManager::startFailed()) {
        Log::Error("the scripts could not start{}", lastError.Describe());
        return kFailedStart;
    }
    if (!Lua::LuaManager::started()) {
        Log::Error("the scripts never started in {} frames: {}{}", Time::FrameCount(), DownProgress::Standing(),
                   lastError.Describe());
        return kFailedStart;
    }
    return status;
}

/// Keeps frames to the wall clock.
class Pacer {
public:
    /// Waits until the next frame is due, and gives the time since the last.
    double NextFrame() {
        std::this_thread::sleep_until(due_);
        const Wall::time_point now = Wall::now();
        // Lost time is not made up for by a burst of frames.
        due_ = std::max(due_ + kFrame, now);
        return std::chrono::duration<double>(now - std::exchange(last_, now)).count();
    }

private:
    using Wall = std::chrono::steady_clock;
    static constexpr std::chrono::nanoseconds kFrame{1'000'000'000 / kTargetFrameRate};

    Wall::time_point due_ = Wall::now();
    Wall::time_point last_ = due_ - kFrame;
};

void OpenGraphics(const Options& options) {
    if (!options.config.headless) {
        Window::Open("Vortmark");
    } else if (!options.screenshotFile.empty()) {
        Window::OpenOffscreen();
    }
}

}  // namespace

int Run(const Options& options) {
    InputReplay replay = options.inputFile.empty() ? InputReplay() : InputReplay(options.inputFile);
    // An interrupt quits in good order, so that the log and the preferences are written, unless a script keeps
    // the run from it.
    const InterruptWatch interrupts;
    Application application(options.config);
    const LastError lastError;
    OpenGraphics(options);
    ConnectFloors();
    if (!options.fixedStep) Service<Clock>().longestFrame = 1.0 / 3;
    App::LoadFirstScene(SceneNameAt(0));

    Pacer pacer;
    int signal = 0;
    while (!App::ExitStatus() && !signal) {
        const double elapsed = options.fixedStep ? *options.fixedStep : pacer.NextFrame();
        PumpWindowEvents();
        replay.PostNextFrame();
        application.Step(elapsed);
        signal = interrupts.caught();
        if (signal) {
            Log::Warning(interrupts.Report());
            App::Quit(InterruptWatch::StatusFor(signal));
        } else if (Time::FrameCount() == options.frames) {
            App::Quit(0);
        }
    }
    if (!options.screenshotFile.empty()) Files::Write(options.screenshotFile, Graphics::Screenshot()->EncodePng());
    // A run that a signal ended says so, whatever status a script asked for in that frame.
    return signal ? InterruptWatch::StatusFor(signal) : Conclude(*App::ExitStatus(), lastError);
}
