#pragma once

#include "core/singleton.h"
#include "script/lua_manager.h"

/// Marks the object of a view that a script drives.
class LuaView final : public Component {};

class LuaDebugHotfix final : public Singleton<LuaDebugHotfix> {};

/// Starts the script host with the network test's module.
class NetworkTest final : public Component {
private:
    void Start() override { Lua::LuaManager::InitTest(); }
};
