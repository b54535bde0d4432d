#include "app/start_up.h"

#include "app/platform_start.h"
#include "engine/base/log.h"
#include "engine/base/logging_failure.h"
#include "resources/manager.h"
#include "ui/views/ui_manager.h"

namespace {

void Reset() {
    LoggingFailure("Main.Start:", [] {
        Res::Manager::UnLoadUnusedBundle(true);
        Util::ClearAllPool();
        Res::Manager::UnLoadCache();
    });
}

}  // namespace

Routine StartUp(Handle<GameMain> main) {
    co_await EndOfFrame();
    Log::Info("gameStart");
    StartPlatformServices();
    Reset();
    GameMain::FitCamera();
    UI::UIManager::Init(main->sceneObject());
    // The update view is a built-in resource, also when a scene change has brought the game back here.
    Service<Res::Manager::Variables>().abdown = false;
    UI::UIManager::Show("DownProgress", false, false, true);
}
