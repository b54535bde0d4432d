#include "app/wiring.h"

#include "app/global_reset.h"
#include "app/start_up.h"
#include "core/hooks.h"
#include "core/module.h"
#include "core/visuals/render_pipeline.h"
#include "engine/module.h"
#include "script/hooks.h"
#include "script/module.h"

namespace {

void RegisterAllKinds() {
    RegisterEngineKinds();
    RegisterCoreKinds();
    RegisterScriptKinds();
}

void BindAll(Lua::State& lua) {
    BindEngine(lua);
    BindCore(lua);
}

}  // namespace

void ConnectFloors() {
    RegisterAllKinds();
    Graphics::SetPipelineAsset(MakeRef<MyPipeline>());

    CoreHooks& core = Service<CoreHooks>();
    core.globalReset = GlobalReset;
    core.startUp = StartUp;

    ScriptHooks& script = Service<ScriptHooks>();
    script.registerBindings = BindAll;
}
