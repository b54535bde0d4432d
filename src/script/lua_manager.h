#pragma once

#include <memory>

#include "engine/lua/state.h"
#include "engine/scene/scene_object.h"

namespace Lua {

/// The script host: the owner of the one script state. Its object "lua" belongs to the scene, so a
/// scene load ends the host, and `Init` may then start another.
class LuaManager final : public Component {
public:
    /// None before the start and after the shutdown.
    static Handle<LuaManager> instance();

    /// Opens the state, requires "common/common" and "Main", and calls Main's "Start" with `notice`.
    /// Any failure reaches the caller, and what was made so far stays.
    static void Init(const std::string& notice);
    /// True once an `Init` has failed in this run.
    static bool startFailed();
    /// The same with the module "Test/TvnTest", whose "Start" gets no argument.
    static void InitTest();
    /// Only the state, its libraries and the bindings; no module is required.
    static State& Open();

    static void OpenLibs();
    static void OpenCJson();
    /// Lets the scripts require "socket.core" and "mime.core".
    static void OpenLuaSocket();
    static int LuaOpen_Socket_Core(lua_State* thread);
    static int LuaOpen_Mime_Core(lua_State* thread);

    /// Throws once the state is closed.
    State& lua() const;

private:
    /// Gives the "Start" function of the module, if it has one.
    static Function LoadMainModule(std::string_view module);

    void OnApplicationFocus(bool focused) override { Forward("OnApplicationFocus", focused); }
    void OnApplicationPause(bool paused) override { Forward("OnApplicationPause", paused); }
    void OnApplicationQuit() override { Forward("OnApplicationQuit"); }
    void OnDestroy() override;

    template <class... Args>
    void Forward(std::string_view name, Args... args) const {
        if (const Function function = mainTable ? mainTable.GetFunction(name) : nullptr) function.Call(args...);
    }

    std::unique_ptr<State> state_;
    Table mainTable;
};

}  // namespace Lua
