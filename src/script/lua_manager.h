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
    /// True once an `Init` has called Main's "Start" and it has returned, in this run.
    static bool started();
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

    /// Names one of the host's own calls into the scripts while it is under way, for a report of a script that
    /// never returns. The name is a literal. Calls nest: the outermost is the one that the program made.
    class CallUnderWay {
    public:
        explicit CallUnderWay(const char* name);
        CallUnderWay(const CallUnderWay&) = delete;
        CallUnderWay& operator=(const CallUnderWay&) = delete;
        ~CallUnderWay();

        /// The outermost one, or null. Any thread may ask.
        static const char* Outermost();

    private:
        bool outermost_;
    };

private:
    /// Gives the "Start" function of the module, if it has one.
    static Function LoadMainModule(std::string_view module);

    void OnApplicationFocus(bool focused) override { Forward("OnApplicationFocus", focused); }
    void OnApplicationPause(bool paused) override { Forward("OnApplicationPause", paused); }
    void OnApplicationQuit() override { Forward("OnApplicationQuit"); }
    void OnDestroy() override;

    template <class... Args>
    void Forward(const char* name, Args... args) const {
        const CallUnderWay call(name);
        if (const Function function = mainTable ? mainTable.GetFunction(name) : nullptr) function.Call(args...);
    }

    std::unique_ptr<State> state_;
    Table mainTable;
};

}  // namespace Lua
