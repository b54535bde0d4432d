/*
 * Creates the script host, connects its state to the source store and the libraries, and drives it
 * from engine events. `Open` builds the host; `Init` and `InitTest` then load a main module and
 * call its "Start". After that `FrameDriver` raises the frame events and steps the collector.
 * `OnDestroy` takes the setup down and clears the shared handle, after which `Open` can run again.
 */
#include "script/lua_manager.h"

#include <atomic>

#include "core/pools/object_pool_manager.h"
#include "engine/base/text.h"
#include "engine/lua/modules/modules.h"
#include "engine/scene/clock.h"
#include "script/hooks.h"
#include "script/lua_const.h"
#include "script/lua_file_utils.h"

namespace Lua {

namespace {

// The shutdown clears `instance` alone, so both flags carry over to the next host.
struct Host {
    Handle<LuaManager> instance;
    bool startFailed = false;
    bool started = false;
};

/// Not a service: a watchdog thread reads it while the main thread is stuck in a script.
std::atomic<const char*> outermostCall = nullptr;

/// Raises the scripts' frame events.
class FrameDriver final : public Component {
private:
    void FixedUpdate() override {
        const LuaManager::CallUnderWay call("Frame.fixedUpdate");
        Service<FrameEvents>().fixedUpdate(Time::Delta());
    }

    void Update() override {
        const LuaManager::CallUnderWay call("Frame.update");
        Service<FrameEvents>().update(Time::Delta(), Time::UnscaledDelta());
    }

    void LateUpdate() override {
        {
            // The inner scope ends this name before the collector's step begins. Otherwise the
            // step would count as a nested call and its own name would never show.
            const LuaManager::CallUnderWay call("Frame.lateUpdate");
            Guarded(Service<FrameEvents>().lateUpdate);
        }
        const LuaManager::CallUnderWay call("the collector's step, with the finalisers that it runs");
        // The host may be gone by now, so the handle is tested before its state is asked for.
        if (const Handle<LuaManager> host = LuaManager::instance()) host->lua().CollectStep();
    }
};

// Turns "ui.main" into "ui/main" for the store, and answers a miss with the places searched
// instead of throwing.
State::Module FindModule(const std::string& moduleName) {
    const LuaFileUtils& store = LuaFileUtils::Instance();
    const std::string path = ReplaceAll(moduleName, ".", "/");
    std::optional<std::string> source = store.ReadFile(path);
    if (!source) return {.explanation = store.FindFileError(path)};

    const bool nameByFile = Service<LuaConst>().openLuaDebugger && !store.beZip;
    // A loose file lends the module its real path. In bundle mode, or when no file is found, the
    // name is the module path plus ".lua".
    return {std::move(source), (nameByFile ? store.FindFile(path) : std::nullopt).value_or(path + ".lua")};
}

void ConnectSourceStore(State& lua) {
    LuaFileUtils& store = LuaFileUtils::Instance();
    // The loader's own patterns go in first; the loose folder is then put in front of them, so its
    // files win.
    for (const std::string& path : lua.SetLoader(FindModule)) store.AddSearchPath(path);
    // Bundle mode has to be chosen before the host is opened, since it decides here whether the
    // loose folder is listed.
    if (!store.beZip) store.AddSearchPath(Service<LuaConst>().luaResDir + "/?.lua", true);
}

}  // namespace

Handle<LuaManager> LuaManager::instance() { return Service<Host>().instance; }

State& LuaManager::lua() const {
    if (!state_) throw Error("the script state is closed");
    return *state_;
}

void LuaManager::Init(const std::string& notice) {
    try {
        Open();
        // The lambda confines the loading name to the load, so that "Main.Start" can be the
        // outermost call afterwards.
        const Function start = [] {
            const CallUnderWay loading("the loading of common/common and Main");
            return LoadMainModule("Main");
        }();
        const CallUnderWay call("Main.Start");
        if (start) start.Call(notice);
    } catch (const Quitting&) {
        // The scripts quit before they were done starting, which is no failure to start.
    } catch (...) {
        // Set before the rethrow, so the flag already holds when the caller handles the error.
        Service<Host>().startFailed = true;
        throw;
    }
    Service<Host>().started = true;
}

bool LuaManager::startFailed() { return Service<Host>().startFailed; }

bool LuaManager::started() { return Service<Host>().started; }

void LuaManager::InitTest() {
    Open();
    const CallUnderWay call("Test/TvnTest.Start");
    if (const Function start = LoadMainModule("Test/TvnTest")) start.Call();
}

LuaManager::CallUnderWay::CallUnderWay(const char* name) {
    const char* none = nullptr;
    // The exchange succeeds only while no name is held. A nested call therefore leaves the outer
    // name alone and remembers that it set nothing.
    outermost_ = outermostCall.compare_exchange_strong(none, name, std::memory_order_relaxed);
}

LuaManager::CallUnderWay::~CallUnderWay() {
    // Only the call that set the name clears it, so the end of a nested call does not hide the
    // outer one.
    if (outermost_) outermostCall.store(nullptr, std::memory_order_relaxed);
}

// The names are literals, so a relaxed read is enough: no other data has to become visible with
// the pointer.
const char* LuaManager::CallUnderWay::Outermost() { return outermostCall.load(std::memory_order_relaxed); }

State& LuaManager::Open() {
    if (instance()) throw Error("the script host is running already");
    const Handle<SceneObject> obj = SceneObject::New("lua");
    // The handle is published before the state exists, because `OpenLibs` and `OpenCJson` reach
    // the host through `instance()`. If a later step throws, it stays set, and another `Open` is
    // refused until this host is destroyed.
    const Handle<LuaManager> host = Service<Host>().instance = obj->Add<LuaManager>();
    host->state_ = std::make_unique<State>();
    ConnectSourceStore(host->lua());
    OpenLibs();
    OpenCJson();
    obj->Add<FrameDriver>();
    Service<ScriptHooks>().registerBindings(host->lua());
    return host->lua();
}

Function LuaManager::LoadMainModule(std::string_view module) {
    const Handle<LuaManager> host = instance();
    host->lua().Require("common/common");
    const Value result = host->lua().Require(module);
    if (result.type() != Type::Table) throw Error("the module \"{}\" must return a table", module);
    // Kept so that `Forward` can later find the application callbacks in the same table.
    host->mainTable = result.As<Table>();
    return host->mainTable.GetFunction("Start");
}

void LuaManager::OpenLibs() {
    instance()->lua().Open("pb", OpenPb);
    instance()->lua().Open("struct", OpenStruct);
    instance()->lua().Open("lpeg", OpenLpeg);
}

void LuaManager::OpenCJson() {
    instance()->lua().Open("cjson", OpenCjson);
    instance()->lua().Open("cjson.safe", OpenCjsonSafe);
}

void LuaManager::OpenLuaSocket() {
    Service<LuaConst>().openLuaSocket = true;
    instance()->lua().Preload("socket.core", LuaOpen_Socket_Core);
    instance()->lua().Preload("mime.core", LuaOpen_Mime_Core);
}

int LuaManager::LuaOpen_Socket_Core(lua_State* thread) { return OpenSocketCore(thread); }

int LuaManager::LuaOpen_Mime_Core(lua_State* thread) { return OpenMimeCore(thread); }

void LuaManager::OnDestroy() {
    // A copy of the host's object holds no state, and must not end the real one's.
    if (instance() != this) return;
    // Listeners, pools and the battle runner are cleared while the state still exists. The handle
    // is cleared last, so `instance()` still answers during these steps.
    FrameEvents& frame = Service<FrameEvents>();
    frame.update.Clear();
    frame.lateUpdate.Clear();
    frame.fixedUpdate.Clear();

    Guarded(ObjectPoolManager::Clear);
    if (const Action& clearBattleRunner = Service<ScriptHooks>().clearBattleRunner) Guarded(clearBattleRunner);
    state_.reset();
    // This also drops the search paths and bundle mode, so the next host needs its sources set up
    // again.
    LuaFileUtils::Instance().Dispose();
    Service<Host>().instance = nullptr;
}

}  // namespace Lua
