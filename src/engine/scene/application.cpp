/*
 * Holds the state of the one run in a service and moves it on a frame at a time. A frame advances
 * the clock, then alternates between the steps registered for each phase and the world's calls to
 * the components, and ends with destruction and any scene change. Asking for a scene or an exit
 * only leaves a value in the state: `Step` takes up the scene, while the status waits for whoever
 * calls `Step`.
 */
#include "engine/scene/application.h"

#include <array>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/world.h"

namespace {

struct ApplicationState {
    ApplicationConfig config;
    // Indexed by phase, so `Phase::Quit` has to stay the last enumerator.
    std::array<std::vector<Action>, static_cast<size_t>(Phase::Quit) + 1> steps;
    Event<> onPause;
    Callback<Action(const std::string&)> sceneSource;
    std::optional<std::string> nextScene;
    std::optional<int> exitStatus;
    bool playing = true;
    // Starts false so that the `SetFocus(true)` of frame 1 is a change and reaches the components.
    bool focused = false;
    bool paused = false;
};

ApplicationState& State() { return Service<ApplicationState>(); }

void Run(Phase phase) {
    const std::vector<Action>& steps = State().steps[static_cast<size_t>(phase)];
    // A step may make a service, which adds a step.
    for (size_t i = 0; i < steps.size(); ++i) Guarded(steps[i]);
}

void RunFixedSteps() {
    Clock& clock = Service<Clock>();
    // `Time::Delta()` gives the fixed step to the fixed updates and the physics steps alike, until
    // the frame's own length is put back below.
    const Seconds frameDelta = std::exchange(clock.delta, Time::kFixedStep);
    while (clock.TakeFixedStep()) {
        Service<World>().SendFixedUpdate();
        Run(Phase::Physics);
    }
    clock.delta = frameDelta;
}

void DestroyDoomed() {
    World& world = Service<World>();
    world.FinishDoomed();
    // Routines go before their owners do, so that their locals can still reach them.
    Service<RoutineScheduler>().Sweep();
    // A second pass, for what was doomed while the routines and their locals went. Memory is freed
    // only after it.
    world.FinishDoomed();
    world.FreeFinished();
}

void LoadNextScene() {
    // The request is cleared before anything can throw, so a scene that fails is not tried again
    // in each later frame.
    const std::optional<std::string> name = std::exchange(State().nextScene, std::nullopt);
    if (!name) return;
    if (!State().sceneSource) throw Error("there is no scene \"{}\"", *name);
    // The source is asked before anything is doomed: if it throws for an unknown name, the present
    // scene is still whole.
    const Action build = State().sceneSource(*name);
    Service<World>().DoomRoots(false);
    DestroyDoomed();
    build();
}

}  // namespace

Application::Application(ApplicationConfig config) {
    // What everything else needs to the last is made first, and so destroyed last.
    Service<HandleTable>();
    Log::SetEnabled(true);
    Random::Seed(config.seed);
    State().config = std::move(config);
    Service<Clock>();
    Service<World>();
    Service<RoutineScheduler>();
}

Application::~Application() {
    World& world = Service<World>();
    // Sent before `playing` is cleared, so `App::IsPlaying()` is still true in the quit moment and
    // false in the destruction that follows.
    world.SendQuit();
    State().playing = false;

    // A last moment may make new objects. The bound ends one that always does.
    constexpr int kMaxRounds = 100;
    // An object made in another's last moment is taken by the next round, so a chain of three such
    // objects needs three rounds.
    for (int round = 0; round < kMaxRounds && !world.objects().empty(); ++round) {
        world.DoomRoots(true);
        world.FinishDoomed();
        Service<RoutineScheduler>().StopAll();
        DestroyDoomed();
    }
    // With no objects the loop does not run at all, and routines may still be waiting.
    Service<RoutineScheduler>().StopAll();
    Run(Phase::Quit);
    DestroyServices();
}

void Application::Step(double elapsed) {
    World& world = Service<World>();
    RoutineScheduler& routines = Service<RoutineScheduler>();
    Service<Clock>().Advance(elapsed);

    // `Advance` has already counted this frame, so the first one is 1. Focus thus comes before any
    // `Start`.
    if (Time::FrameCount() == 1) App::SetFocus(true);
    Run(Phase::Input);
    Run(Phase::Poll);
    world.SendStart();
    RunFixedSteps();
    world.SendUpdate();
    routines.ResumeAfterUpdates();
    Run(Phase::Tweens);
    Run(Phase::Animation);
    world.SendLateUpdate();
    Run(Phase::Layout);
    Run(Phase::Draw);
    routines.ResumeAtEndOfFrame();
    DestroyDoomed();
    // Comes after `SendStart`, so what is built here has its first frame in the next `Step`.
    Guarded(LoadNextScene);
    Run(Phase::Cleanup);
}

const ApplicationConfig& App::Config() { return State().config; }

void App::On(Phase phase, Action step) { State().steps[static_cast<size_t>(phase)].push_back(std::move(step)); }

bool App::IsPlaying() { return State().playing; }

void App::Quit(int status) { State().exitStatus = State().exitStatus.value_or(status); }

std::optional<int> App::ExitStatus() { return State().exitStatus; }

void App::SetFocus(bool focused) {
    if (std::exchange(State().focused, focused) != focused) Service<World>().SendFocus(focused);
}

void App::SetPaused(bool paused) {
    // The new state is stored before anyone is told, so a handler sees it in `IsPaused`, and
    // setting the same state again from there does nothing.
    if (std::exchange(State().paused, paused) == paused) return;
    Service<World>().SendPause(paused);
    if (paused) Guarded(State().onPause);
}

bool App::IsPaused() { return State().paused; }

Event<>& App::paused() { return State().onPause; }

void App::LoadScene(std::string name) { State().nextScene = std::move(name); }

void App::LoadFirstScene(std::string name) {
    LoadScene(std::move(name));
    // Called without `Guarded`, unlike in `Step`, so that a failure reaches the caller.
    LoadNextScene();
}

Callback<Action(const std::string&)>& App::sceneSource() { return State().sceneSource; }

int Screen::Width() { return State().config.screenWidth; }

int Screen::Height() { return State().config.screenHeight; }

void Screen::Resize(int width, int height) {
    // At least 1, because `Window::ToScreenPoint` divides by this size when no window is open.
    State().config.screenWidth = std::max(width, 1);
    State().config.screenHeight = std::max(height, 1);
}

const Json* Settings::Find(std::string_view key) { return State().config.settings.Find(key); }

std::string Settings::Text(std::string_view key, std::string_view fallback) {
    const Json* value = Find(key);
    if (value && !value->IsText()) throw Error("the setting \"{}\" must be a text", key);
    return value ? value->AsText() : std::string(fallback);
}
