#include "engine/lua/modules/modules.h"

#include <lua.hpp>

extern "C" {
int luaopen_cjson(lua_State*);
int luaopen_cjson_safe(lua_State*);
int luaopen_lpeg(lua_State*);
int luaopen_mime_core(lua_State*);
int luaopen_socket_core(lua_State*);
}

int Lua::OpenLpeg(lua_State* thread) { return luaopen_lpeg(thread); }

int Lua::OpenCjson(lua_State* thread) { return luaopen_cjson(thread); }

int Lua::OpenCjsonSafe(lua_State* thread) { return luaopen_cjson_safe(thread); }

int Lua::OpenSocketCore(lua_State* thread) { return luaopen_socket_core(thread); }

int Lua::OpenMimeCore(lua_State* thread) { return luaopen_mime_core(thread); }
