#include "app/wiring.h"

#include "app/global_reset.h"
#include "app/start_up.h"
#include "core/hooks.h"
#include "core/module.h"
#include "core/visuals/render_pipeline.h"
#include "engine/audio/audio_clip.h"
#include "engine/module.h"
#include "engine/scene/application.h"
#include "resources/manager.h"
#include "resources/module.h"
#include "script/hooks.h"
#include "script/module.h"

namespace {

void RegisterAllKinds() {
    RegisterEngineKinds();
    RegisterCoreKinds();
    RegisterScriptKinds();
    RegisterResourcesKinds();
}

void BindAll(Lua::State& lua) {
    BindEngine(lua);
    BindCore(lua);
    BindScript(lua);
    BindResources(lua);
}

}  // namespace

void ConnectFloors() {
    RegisterAllKinds();
    Graphics::SetPipelineAsset(MakeRef<MyPipeline>());
    App::sceneSource() = FindPackedScene;

    CoreHooks& core = Service<CoreHooks>();
    core.loadTemplate = [](const std::string& name) { return Res::Manager::LoadTemplate(name, nullptr, false); };
    core.loadAudioClip = [](const std::string& name) { return Res::Manager::Load<AudioClip>(name); };
    core.loadAudioClipAsync = [](std::string name) { return Res::Manager::LoadAsync<AudioClip>(std::move(name)); };
    core.globalReset = GlobalReset;
    core.startUp = StartUp;

    ScriptHooks& script = Service<ScriptHooks>();
    script.registerBindings = BindAll;
    script.loadDataAsset = [](const Kind& kind, std::string_view name) {
        return Res::Manager::LoadAs(kind, Res::BundleNameVariant::scriptObject, name, nullptr, true).asset;
    };
}
