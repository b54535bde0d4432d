/*
 * Registers the kinds of the script side in two calls: markers and the configuration asset, then
 * the Lua adapters.
 */
#include "script/module.h"

#include "script/lua_behaviours.h"
#include "script/markers.h"
#include "script/script_object_base.h"

void RegisterScriptKinds() {
    using namespace Lua;
    RegisterKinds<LuaView, LuaDebugHotfix, NetworkTest, GameConfig>();
    RegisterKinds<LuaBehaviour, LuaPointerBehavior, LuaDragBehavior, LuaUpdateBehavior>();
}
