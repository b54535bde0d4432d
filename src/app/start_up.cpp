#include "app/start_up.h"

#include "app/platform_start.h"
#include "engine/base/log.h"

namespace {

void Reset() {
    try {
        Util::ClearAllPool();
    } catch (const std::exception& error) {
        Log::Error("Main.Start:{}", error.what());
    }
}

}  // namespace

Routine StartUp(Handle<GameMain> /*main*/) {
    co_await EndOfFrame();
    Log::Info("gameStart");
    StartPlatformServices();
    Reset();
}
