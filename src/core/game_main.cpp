/*
 * Publishes the start-up component and the main camera in one shared record, and passes
 * application events on through CoreHooks. Awake turns the log file on first and then fills the
 * record; Start runs the start-up routine on this component, if one is connected. Update hands the
 * clock's four values to TimeUtils once a frame.
 */
#include "core/game_main.h"

#include "core/hooks.h"
#include "core/log_file.h"
#include "core/timers/delays.h"
#include "core/timers/time_utils.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

/// 1334 by 750.
constexpr float kReferenceAspect = 1.7786666f;

struct GameMainStatics {
    Handle<GameMain> instance;
    Handle<Camera> mainCamera;
};

}  // namespace

void GameMain::Describe(Description<GameMain>& d) { d.Field("config", &GameMain::config); }

Handle<GameMain>& GameMain::instance() { return Service<GameMainStatics>().instance; }

Handle<Camera>& GameMain::mainCamera() { return Service<GameMainStatics>().mainCamera; }

void GameMain::FitCamera() {
    if (!mainCamera()) return;
    float& size = mainCamera()->orthographicSize;
    size = size * static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()) / kReferenceAspect;
}

void GameMain::ReloadMaxAd(Seconds delay, const std::string& /*id*/) { StartRoutine(Util::DelayCall(nullptr, delay)); }

void GameMain::Awake() {
    Util::WriteLogToFile(true);
    // A later GameMain takes over both slots, so the camera is looked up again at that moment.
    instance() = this;
    mainCamera() = Camera::Main();
}

void GameMain::Start() {
    if (const auto& startUp = Service<CoreHooks>().startUp) StartRoutine(startUp(this));
}

void GameMain::Update() {
    TimeUtils::SetAllTime(static_cast<float>(Time::Now()), static_cast<float>(Time::RealNow()), Time::Delta(),
                          Time::UnscaledDelta());
}

void GameMain::OnApplicationFocus(bool focused) {
    // Losing the focus calls nothing.
    if (const Action& focusGained = Service<CoreHooks>().focusGained; focused && focusGained) focusGained();
}

void GameMain::OnApplicationQuit() {
    // Guarded, so that a report that throws still leaves isQuit set.
    if (const Action& reportQuit = Service<CoreHooks>().reportQuit) Guarded(reportQuit);
    isQuit = true;
}

void Util::ClearAllPool() { Service<CoreHooks>().globalReset(); }
