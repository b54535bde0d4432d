/*
 * Feeds engine callbacks to a script table. The `Have` checks tell from a class table whether an
 * adapter would find anything to call. `SetLuaTable` supplies the table, and later callbacks look
 * up their functions in it by name, except for the two frame functions, which are looked up once.
 */
#include "script/lua_behaviours.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "script/lua_manager.h"

namespace Lua {

namespace {

bool HasAny(const Table& classTable, std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(names, [&](std::string_view name) { return bool(classTable.GetFunction(name)); });
}

}  // namespace

void LuaBehaviourBase::Report(const Error& error) { Log::Error(error.what()); }

void LuaBehaviour::SetLuaTable(Table table) {
    lua = std::move(table);
    // These fields are set before "_Init" runs, so that function can already use them.
    lua.Set("transform", transform());
    lua.Set("sceneObject", sceneObject());
    lua.Set("rectTransform", sceneObject()->rectTransform());
    CallFun("_Init");
}

void LuaBehaviour::OnDestroy() {
    // The script hears of its end first, because the base class then releases the table and a
    // later call would find none.
    CallFun("_OnDestroy");
    LuaBehaviourBase::OnDestroy();
}

bool LuaPointerBehavior::Have(const Table& classTable) {
    return HasAny(classTable, {"OnPointerClick", "OnPointerDown", "OnPointerEnter", "OnPointerExit", "OnPointerUp"});
}

bool LuaDragBehavior::Have(const Table& classTable) {
    return HasAny(classTable, {"OnBeginDrag", "OnDrag", "OnEndDrag"});
}

bool LuaUpdateBehavior::Have(const Table& classTable) { return HasAny(classTable, {"Update", "LateUpdate"}); }

void LuaUpdateBehavior::SetLuaTable(Table table) {
    lua = std::move(table);
    update = lua.GetFunction("Update");
    lateUpdate = lua.GetFunction("LateUpdate");
}

void LuaUpdateBehavior::Update() {
    const LuaManager::CallUnderWay call("LuaUpdateBehavior.Update");
    // `lua` is tested as well as the kept function, since another adapter sharing the table may
    // have released it. Unlike `CallFun`, nothing here catches a script error.
    if (lua && update) update.Call(lua);
}

void LuaUpdateBehavior::LateUpdate() {
    const LuaManager::CallUnderWay call("LuaUpdateBehavior.LateUpdate");
    if (lua && lateUpdate) lateUpdate.Call(lua);
}

}  // namespace Lua
