#include "app/wiring.h"

#include "app/global_reset.h"
#include "app/platform_start.h"
#include "app/start_up.h"
#include "core/hooks.h"
#include "core/module.h"
#include "engine/device/notifications.h"
#include "engine/module.h"
#include "engine/scene/application.h"
#include "net/module.h"
#include "platform/module.h"
#include "platform/platform_base.h"
#include "resources/manager.h"
#include "resources/module.h"
#include "script/hooks.h"
#include "script/module.h"

namespace {

void RegisterAllKinds() {
    RegisterEngineKinds();
    RegisterCoreKinds();
    RegisterScriptKinds();
    RegisterPlatformKinds();
    RegisterResourcesKinds();
}

void BindAll(Lua::State& lua) {
    BindEngine(lua);
    BindCore(lua);
    BindScript(lua);
    BindPlatform(lua);
    BindNet(lua);
    BindResources(lua);
}

}  // namespace

void ConnectFloors() {
    RegisterAllKinds();
    App::sceneSource() = FindPackedScene;

    CoreHooks& core = Service<CoreHooks>();
    core.loadTemplate = [](const std::string& name) { return Res::Manager::LoadTemplate(name, nullptr, false); };
    core.globalReset = GlobalReset;
    core.startUp = StartUp;
    core.focusGained = Notifications::Init;
    core.reportQuit = ReportQuit;
    // A misspelt variant is refused now, with the other unusable settings.
    Platform::ChosenVariant();

    ScriptHooks& script = Service<ScriptHooks>();
    script.registerBindings = BindAll;
    script.loadDataAsset = [](const Kind& kind, std::string_view name) {
        return Res::Manager::LoadAs(kind, Res::BundleNameVariant::scriptObject, name, nullptr, true).asset;
    };
}
