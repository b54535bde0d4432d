#include "app/start_up.h"

#include "app/platform_start.h"
#include "engine/base/log.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"
#include "script/lua_file_utils.h"
#include "script/lua_manager.h"
#include "ui/views/ui_manager.h"

namespace {

void Reset() {
    try {
        Res::Manager::UnLoadUnusedBundle(true);
        Util::ClearAllPool();
        Res::Manager::UnLoadCache();
    } catch (const std::exception& error) {
        Log::Error("Main.Start:{}", error.what());
    }
}

Routine StartScripts() {
    Res::Manager::Init();
    Res::Manager::CheckUpdatePath();
    LuaFileUtils::Instance().beZip = true;
    co_await Res::Manager::ExportLuaBundle(nullptr);
    Res::Manager::InitAssetBundleInfoManifest();
    Guarded(ResSpriteMappingData::Init);
    Lua::LuaManager::Init("");
}

}  // namespace

Routine StartUp(Handle<GameMain> main) {
    co_await EndOfFrame();
    Log::Info("gameStart");
    StartPlatformServices();
    Reset();
    GameMain::FitCamera();
    UI::UIManager::Init(main->sceneObject());
    co_await StartScripts();
}
