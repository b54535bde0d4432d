#include "app/run.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "app/wiring.h"
#include "core/game_main.h"
#include "engine/assets/bundle.h"
#include "engine/input/replay.h"
#include "engine/input/window_events.h"
#include "engine/io/files.h"
#include "engine/render/pipeline.h"
#include "engine/render/window.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_rate.h"
#include "script/lua_manager.h"

namespace {

constexpr int kFailedStart = 1;

volatile std::sig_atomic_t interrupted = 0;

/// An interrupt quits in good order, so that the log and the preferences are written; a second one does not wait.
void CatchSignals() {
    for (const int number : {SIGINT, SIGTERM}) {
        std::signal(number, [](int caught) {
            interrupted = 1;
            std::signal(caught, SIG_DFL);
        });
    }
    std::signal(SIGPIPE, SIG_IGN);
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
    CatchSignals();
    Application application(options.config);
    OpenGraphics(options);
    ConnectFloors();
    if (!options.fixedStep) Service<Clock>().longestFrame = 1.0 / 3;
    App::LoadFirstScene(SceneNameAt(0));

    Pacer pacer;
    while (!App::ExitStatus()) {
        const double elapsed = options.fixedStep ? *options.fixedStep : pacer.NextFrame();
        PumpWindowEvents();
        replay.PostNextFrame();
        application.Step(elapsed);
        if (interrupted || Time::FrameCount() == options.frames) App::Quit(0);
    }
    if (!options.screenshotFile.empty()) Files::Write(options.screenshotFile, Graphics::Screenshot()->EncodePng());
    // A game whose scripts never started must not look like one that ran, to a build that tries it.
    const int status = *App::ExitStatus();
    return status == 0 && Lua::LuaManager::startFailed() ? kFailedStart : status;
}
