#include "app/wiring.h"

#include "app/global_reset.h"
#include "app/platform_start.h"
#include "app/start_up.h"
#include "core/hooks.h"
#include "core/module.h"
#include "engine/device/notifications.h"
#include "engine/module.h"
#include "net/module.h"
#include "platform/module.h"
#include "platform/platform_base.h"
#include "script/hooks.h"
#include "script/module.h"

namespace {

void RegisterAllKinds() {
    RegisterEngineKinds();
    RegisterCoreKinds();
    RegisterScriptKinds();
    RegisterPlatformKinds();
}

void BindAll(Lua::State& lua) {
    BindEngine(lua);
    BindCore(lua);
    BindPlatform(lua);
    BindNet(lua);
}

}  // namespace

void ConnectFloors() {
    RegisterAllKinds();

    CoreHooks& core = Service<CoreHooks>();
    core.globalReset = GlobalReset;
    core.startUp = StartUp;
    core.focusGained = Notifications::Init;
    core.reportQuit = ReportQuit;
    // A misspelt variant is refused now, with the other unusable settings.
    Platform::ChosenVariant();

    ScriptHooks& script = Service<ScriptHooks>();
    script.registerBindings = BindAll;
}
