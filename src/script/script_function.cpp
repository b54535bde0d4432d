/*
 * Resolves a global table in the running host's state, with separate errors for a missing host and
 * a missing table.
 */
#include "script/script_function.h"

#include "script/lua_manager.h"

Lua::Table ScriptTable(std::string_view path) {
    const Handle<Lua::LuaManager> host = Lua::LuaManager::instance();
    if (!host) throw Error("the script host is not running, so there is no table \"{}\"", path);
    Lua::Table table = host->lua().globals().GetTable(path);
    if (!table) throw Error("the scripts have no table \"{}\"", path);
    return table;
}
