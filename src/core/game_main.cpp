#include "core/game_main.h"

#include "core/hooks.h"
#include "core/log_file.h"
#include "core/timers/delays.h"
#include "core/timers/time_utils.h"
#include "engine/scene/clock.h"

namespace {

struct GameMainStatics {
    Handle<GameMain> instance;
};

}  // namespace

void GameMain::Describe(Description<GameMain>& d) { d.Field("config", &GameMain::config); }

Handle<GameMain>& GameMain::instance() { return Service<GameMainStatics>().instance; }

void GameMain::ReloadMaxAd(Seconds delay, const std::string& /*id*/) { StartRoutine(Util::DelayCall(nullptr, delay)); }

void GameMain::Awake() {
    instance() = this;
    Util::WriteLogToFile(true);
}

void GameMain::Start() {
    if (const auto& startUp = Service<CoreHooks>().startUp) StartRoutine(startUp(this));
}

void GameMain::Update() {
    TimeUtils::SetAllTime(static_cast<float>(Time::Now()), static_cast<float>(Time::RealNow()), Time::Delta(),
                          Time::UnscaledDelta());
}

void GameMain::OnApplicationFocus(bool focused) {
    if (const Action& focusGained = Service<CoreHooks>().focusGained; focused && focusGained) focusGained();
}

void GameMain::OnApplicationQuit() {
    if (const Action& reportQuit = Service<CoreHooks>().reportQuit) Guarded(reportQuit);
    isQuit = true;
}

void Util::ClearAllPool() { Service<CoreHooks>().globalReset(); }
