/*
 * Opens the script-facing base classes to Lua: the shared `clearAction` event, and the adapter
 * methods that take a table and call its functions.
 */
#include "script/lua_behaviours.h"
#include "script/module.h"
#include "script/script_object_binding.h"

void BindScript(Lua::State& lua) {
    using namespace Lua;
    lua.Class<ScriptBase, Asset>("ScriptBase").Variable("clearAction", ScriptBase::clearAction);
    lua.Class<LuaBehaviourBase, Component>("Lua.LuaBehaviourBase")
        .Method("SetLuaTable", &LuaBehaviourBase::SetLuaTable)
        .Method("CallFun", &LuaBehaviourBase::CallFun<>);
}
