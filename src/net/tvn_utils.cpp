/*
 * Calls the two script functions by which the transport reaches Lua, one for received bytes and
 * one for a lost connection. Both go through `CallIfPresent`, which keeps script errors on this
 * side and skips a function that is not found.
 */
#include "net/tvn_utils.h"

#include "core/game_main.h"
#include "engine/base/logging_failure.h"
#include "net/network_interface.h"
#include "script/lua_manager.h"
#include "script/script_function.h"

namespace {

// One shared instance comes from `Service`, so both entry points reuse the same lookups.
struct KeptFunctions {
    ScriptFunction func{"TorvaneLua.MessageReader", "process"};
    ScriptFunction eventFun{"TvnManager", "EventDispatch"};
};

template <class... Args>
void CallIfPresent(ScriptFunction& function, std::string_view errorPrefix, const Args&... args) {
    LoggingFailure(errorPrefix, [&] {
        if (function.Find()) function.Call(args...);
    });
}

}  // namespace

void TvnUtils::MessageReaderProcess(const Ref<Bytes>& datas, int offset, int length) {
    CallIfPresent(Service<KeptFunctions>().func, "消息读取出错，错误信息：", datas, offset, length);
}

void TvnUtils::EventFire(const Ref<Torvane::NetworkInterfaceBase>& arg) {
    const Handle<GameMain> main = GameMain::instance();
    // A missing `GameMain` does not hold the event back, but a missing Lua manager does, as there
    // is then no script to tell.
    if ((main && main->isQuit) || !Lua::LuaManager::instance()) return;
    CallIfPresent(Service<KeptFunctions>().eventFun, "服务器消息分发出错，错误信息：", arg);
}
