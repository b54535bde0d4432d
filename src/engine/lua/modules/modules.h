#pragma once

struct lua_State;

/// The openers of the native modules, for `State::Open` and `State::Preload`. docs/scripting.md
/// describes "pb" and "struct", which are our own.
namespace Lua {

int OpenPb(lua_State* thread);
int OpenStruct(lua_State* thread);
int OpenLpeg(lua_State* thread);
int OpenCjson(lua_State* thread);
int OpenCjsonSafe(lua_State* thread);
int OpenSocketCore(lua_State* thread);
int OpenMimeCore(lua_State* thread);

}  // namespace Lua
