/*
 * Joins the floors at run time. Lower code calls upward through hook objects kept as services, and
 * `ConnectFloors` fills these with functions of the higher floors. `Run` calls it once the
 * `Application` exists and before it loads the first scene, which relies on the kinds, the scene
 * source and the start-up hook set here. The Lua bindings are only stored as a hook, and run when
 * that hook is called with a Lua state.
 */
#include "app/wiring.h"

#include "ai/behavior_tree_manager.h"
#include "ai/module.h"
#include "app/global_reset.h"
#include "app/platform_start.h"
#include "app/start_up.h"
#include "battle/hooks.h"
#include "battle/module.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/stage/chapter_data.h"
#include "core/hooks.h"
#include "core/module.h"
#include "core/visuals/render_pipeline.h"
#include "engine/audio/audio_clip.h"
#include "engine/device/notifications.h"
#include "engine/module.h"
#include "engine/scene/application.h"
#include "net/module.h"
#include "platform/module.h"
#include "platform/platform_base.h"
#include "resources/hooks.h"
#include "resources/manager.h"
#include "resources/module.h"
#include "script/hooks.h"
#include "script/module.h"
#include "ui/hud/float_damage.h"
#include "ui/module.h"
#include "ui/views/ui_manager.h"

namespace {

// Eight floors register kinds, while nine bind to Lua below: `Net` has bindings only. A new floor
// may need an entry in both lists.
void RegisterAllKinds() {
    RegisterEngineKinds();
    RegisterCoreKinds();
    RegisterScriptKinds();
    RegisterPlatformKinds();
    RegisterResourcesKinds();
    RegisterBattleKinds();
    RegisterAiKinds();
    RegisterUiKinds();
}

void BindAll(Lua::State& lua) {
    BindEngine(lua);
    BindCore(lua);
    BindScript(lua);
    BindPlatform(lua);
    BindNet(lua);
    BindResources(lua);
    BindBattle(lua);
    BindAi(lua);
    BindUi(lua);
}

void ConnectBattle() {
    // Holds the function, not its result, so each hook asks for the manager when it is called and
    // nothing is fetched while wiring. The lambdas capture it by copy because they outlive this
    // call.
    const auto trees = BehaviorTreeManager::Instance;
    BattleHooks& battle = Service<BattleHooks>();
    battle.clearDamageNumbers = [] { FloatDamage::instance()->Clear(); };
    battle.addTree = [=](Handle<SceneObject> enemy, const std::string& aiName, bool start) {
        trees().AddAIBehaviorTree(enemy, aiName, start);
    };
    battle.runTree = [=](Handle<SceneObject> enemy, bool run) {
        if (run) {
            trees().StartAIBehaviorTree(enemy);
        } else {
            trees().StopAIBehaviorTree(enemy);
        }
    };
    battle.runAllTrees = [=](bool run) {
        if (run) {
            trees().StartAllBehaviorTree();
        } else {
            trees().StopAllBehaviorTree(false);
        }
    };
    battle.destroyTrees = [=] { trees().DestoryBehaviorTree(); };
    battle.hideView = UI::UIManager::Hide;
    Service<ResourcesHooks>().buildMonsterMap = ChapterDataSplit::GetMonstersData;
}

}  // namespace

void ConnectFloors() {
    RegisterAllKinds();
    ConnectBattle();
    App::sceneSource() = FindPackedScene;
    Graphics::SetPipelineAsset(MakeRef<MyPipeline>());

    CoreHooks& core = Service<CoreHooks>();
    core.loadTemplate = [](const std::string& name) { return Res::Manager::LoadTemplate(name, nullptr, false); };
    core.loadAudioClip = [](const std::string& name) { return Res::Manager::Load<AudioClip>(name); };
    // The name is taken by value and moved on, so the load does not depend on a string of the
    // caller's.
    core.loadAudioClipAsync = [](std::string name) { return Res::Manager::LoadAsync<AudioClip>(std::move(name)); };
    core.globalReset = GlobalReset;
    core.startUp = StartUp;
    core.focusGained = Notifications::Init;
    core.reportQuit = ReportQuit;
    // A misspelt variant is refused now, with the other unusable settings.
    Platform::ChosenVariant();

    ScriptHooks& script = Service<ScriptHooks>();
    script.registerBindings = BindAll;
    script.clearBattleRunner = ScriptPoolManager::Clear;
    // Scripts get just the asset; the rest of what `LoadAs` returns is dropped here.
    script.loadDataAsset = [](const Kind& kind, std::string_view name) {
        return Res::Manager::LoadAs(kind, Res::BundleNameVariant::scriptObject, name, nullptr, true).asset;
    };
}
