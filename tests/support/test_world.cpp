/*
 * Runs the whole application inside a test, frame by frame, on content that the test supplies.
 * `Restart` builds the `Application` from `config` and starts recording the log, and the stepping
 * methods drive it. `Supply` writes files, packs them as a release would be and reloads what
 * depends on them, so it can be called while the world runs.
 */
#include "support/test_world.h"

#include <chrono>
#include <thread>

#include "app/wiring.h"
#include "core/game_main.h"
#include "core/hooks.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "pack/packer.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"
#include "script/lua_file_utils.h"
#include "script/lua_manager.h"

TestWorld::TestWorld() {
    config.packagedPath = packaged.path();
    config.writablePath = writable.path();
    config.settings = Json::Parse(Files::Read(SourcePath("content/settings.json")));
    Restart();
}

TestWorld::~TestWorld() { Shutdown(); }

void TestWorld::Restart() {
    // Without this, the new application would be constructed while the old one still exists,
    // because the assignment destroys the old one last.
    Shutdown();
    application_ = std::make_unique<Application>(config);
    Log::SetPrinting(std::getenv("VORTMARK_TEST_LOG") != nullptr);
    // Every message goes to `log`, and those of level `Error` or above also to `errors_`.
    Log::messageLogged().Add([this](std::string_view message, LogType type) {
        log.emplace_back(message);
        if (type >= LogType::Error) errors_.emplace_back(message);
    });
    ConnectFloors();
}

void TestWorld::Step(int frames, double frameLength) {
    for (int i = 0; i < frames; ++i) application_->Step(frameLength);
}

// Rounds to whole frames, so less than half a frame steps none.
void TestWorld::Advance(double seconds) { Step(RoundToInt(seconds / kFrame)); }

void TestWorld::StepUntil(const std::function<bool()>& done, double frameLength) {
    using namespace std::chrono;
    // The limit is real time, however long the frames are. `done` is checked before the first
    // step, so a condition that already holds costs no frame.
    const auto deadline = steady_clock::now() + 30s;
    while (!done()) {
        if (steady_clock::now() > deadline)
            throw Error("gave up waiting; last logged: {}", log.empty() ? "" : log.back());
        Step(1, frameLength);
        // Gives other threads a moment to get on with their work between frames.
        std::this_thread::sleep_for(200us);
    }
}

void TestWorld::AddGameMain() {
    // Emptied before the component is added, so that the hook is already gone when it starts.
    Service<CoreHooks>().startUp = nullptr;
    SceneObject::New("ui")->Add<GameMain>();
}

Handle<SceneObject> TestWorld::Template(const std::string& json) {
    Resolver noNames;
    return LoadTemplate(Source(Json::Parse(json, "test.json"), "test.json", noNames));
}

// Calls add up: files from earlier ones stay in `content_` and are packed again, and a path given
// twice gets the new bytes.
void TestWorld::Supply(const std::map<std::string, std::string>& files) {
    using namespace Res::Manager;
    for (const auto& [path, bytes] : files) Files::Write(content_ / path, bytes);
    // Bundles that are loaded are let go before `Pack` writes new ones to the same folder.
    UnLoadUnusedBundle(true);
    Bundle::BuiltIn().Unload(true);
    Pack({.content = contentFolders_, .out = packaged.path()});

    // Both flags are set before the script bundle is exported, and the manifest is read again
    // before the sprite mapping is set up.
    Service<Variables>().abdown = LuaFileUtils::Instance().beZip = true;
    StartServiceRoutine(ExportLuaBundle(nullptr));
    InitAssetBundleInfoManifest();
    ResSpriteMappingData::Init();
}

void TestWorld::SupplySample(const std::map<std::string, std::string>& files) {
    // This choice lasts: later calls of `Supply` pack the sample's content as well.
    contentFolders_ = {SourcePath("content"), content_.path()};
    Supply(files);
}

Lua::State& TestWorld::lua() {
    // Prefers the state of a running `LuaManager`, so that tests and the game share their globals.
    const Handle<Lua::LuaManager> host = Lua::LuaManager::instance();
    return host ? host->lua() : Lua::LuaManager::Open();
}

std::string TestWorld::ScriptError(std::string_view source) {
    try {
        Script(source);
        // The empty text means that the script ran. Exceptions other than `Error` pass through.
        return "";
    } catch (const Error& error) {
        return error.what();
    }
}

// Searches messages of every level, not just errors.
bool TestWorld::Logged(std::string_view part) const {
    return std::ranges::any_of(log, [&](const std::string& message) { return Contains(message, part); });
}
