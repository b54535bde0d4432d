#include <cstring>
#include <lua.hpp>

#include "engine/base/log.h"
#include "engine/lua/machine.h"

// The standard library's roads to finalisers and to the compiler, each replaced by one that cannot end the program.
//
// A finaliser's error would come out of wherever the collector happened to run, which may be compiled code that
// cannot be unwound. So every finaliser that a script can install runs inside a protected call of ours, which logs
// its error and returns. A userdata's `__gc` is read raw from its real metatable, which a script could write to
// directly, so a script never gets hold of that table: a userdata with a script's metatable has a real one of ours
// whose `__gc` is `FinaliseUserdata` and whose other metamethods pass each event on to the script's table.
//
// The machine does not verify compiled chunks, so the loaders take source text only.
//
// The functions in C keep no library function that they replace, where `debug.getupvalue` would reach it. Those of
// `ffi` keep theirs: that library reaches past every check anyway.

namespace Lua {

namespace {

// Upvalues of the functions that give userdata metatables.
constexpr int kMachine = 1, kForwarders = 2, kFinaliser = 3, kProxyTables = 4, kBoxMetatables = 5;

/// The library's text for a chunk of a mode that the caller did not allow.
constexpr std::string_view kWrongMode = "attempt to load chunk with wrong mode";

Machine& UpvalueMachine(lua_State* thread) {
    return *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(kMachine)));
}

/// Runs the finaliser at `function` on the value at `object`, and keeps whatever it raises, a yield included, to
/// itself: it is logged with its traceback.
void RunFinaliser(lua_State* thread, Machine& machine, int function, int object) {
    const char* failure = nullptr;
    const int top = lua_gettop(thread);
    if (!lua_checkstack(thread, 4)) {
        failure = "it was not run, for the script stack is full";
    } else {
        lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.errorHandler);
        lua_pushvalue(thread, function);
        lua_pushvalue(thread, object);
        if (lua_pcall(thread, 1, 0, top + 1) != 0) {
            failure = lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "it raised an error that is no text";
        }
    }
    if (failure) {
        try {
            Log::Error("a finaliser failed: {}", failure);
        } catch (const std::exception&) {
            // Nothing may leave a finaliser, not even a failure to log.
        }
    }
    lua_settop(thread, top);
}

/// The `__gc` of every real metatable that stands in for a script's: it runs the `__gc` of the script's table.
int FinaliseUserdata(lua_State* thread) {
    if (!lua_getmetatable(thread, 1)) return 0;
    lua_pushliteral(thread, "__metatable");
    lua_rawget(thread, -2);
    if (!lua_istable(thread, -1)) return 0;
    // Raw, as the machine reads a metamethod, and so that no script runs outside the protected call.
    lua_pushliteral(thread, "__gc");
    lua_rawget(thread, -2);
    if (lua_isnil(thread, -1)) return 0;
    // The stand-in leaves the stack first, where `debug.getlocal` would find it.
    lua_replace(thread, 2);
    lua_settop(thread, 2);
    RunFinaliser(thread, UpvalueMachine(thread), 2, 1);
    return 0;
}

/// A finaliser for `ffi.gc` and `ffi.metatype`: the script's function, guarded.
int RunGuardedFinaliser(lua_State* thread) {
    RunFinaliser(thread, UpvalueMachine(thread), lua_upvalueindex(2), 1);
    return 0;
}

/// Whatever the script gave as a finaliser: calling what cannot be called is an error of the finaliser too.
int GuardFinaliser(lua_State* thread) {
    luaL_checkany(thread, 1);
    lua_pushvalue(thread, lua_upvalueindex(kMachine));
    lua_pushvalue(thread, 1);
    lua_pushcclosure(thread, RunGuardedFinaliser, 2);
    return 1;
}

/// True when the value at `index` has a real metatable of ours that stands in for a script's.
bool HasStandIn(lua_State* thread, int index) {
    if (lua_type(thread, index) != LUA_TUSERDATA || !lua_getmetatable(thread, index)) return false;
    lua_pushliteral(thread, "__gc");
    lua_rawget(thread, -2);
    const bool standsIn = lua_tocfunction(thread, -1) == FinaliseUserdata;
    lua_pop(thread, 2);
    return standsIn;
}

/// Pushes the metatable that a script sees for the value at `index`, or nothing when it has none.
bool PushScriptMetatable(lua_State* thread, int index) {
    if (HasStandIn(thread, index)) {
        lua_getmetatable(thread, index);
        lua_pushliteral(thread, "__metatable");
        lua_rawget(thread, -2);
        lua_replace(thread, -2);
        return true;
    }
    return lua_getmetatable(thread, index) != 0;
}

/// `debug.getmetatable`.
int GetMetatable(lua_State* thread) {
    luaL_checkany(thread, 1);
    if (!PushScriptMetatable(thread, 1)) lua_pushnil(thread);
    return 1;
}

/// Gives the userdata at `value` a stand-in for the script's metatable at `own`.
void SetStandIn(lua_State* thread, int value, int own) {
    const int forwarders = lua_upvalueindex(kForwarders);
    lua_createtable(thread, 0, 20);
    for (lua_pushnil(thread); lua_next(thread, forwarders); lua_pop(thread, 1)) {
        lua_pushvalue(thread, -2);
        lua_pushvalue(thread, -2);
        lua_rawset(thread, -5);
    }
    lua_pushvalue(thread, own);
    lua_setfield(thread, -2, "__metatable");
    lua_pushvalue(thread, lua_upvalueindex(kFinaliser));
    lua_setfield(thread, -2, "__gc");
    lua_setmetatable(thread, value);
}

bool IsBoxMetatable(lua_State* thread, int index) {
    if (!lua_istable(thread, index)) return false;
    lua_pushvalue(thread, index);
    lua_rawget(thread, lua_upvalueindex(kBoxMetatables));
    const bool isBox = lua_toboolean(thread, -1);
    lua_pop(thread, 1);
    return isBox;
}

/// `newproxy`: a zero-length userdata, with a metatable of its own for `true`, or sharing that of a proxy.
int NewProxy(lua_State* thread) {
    lua_settop(thread, 1);
    lua_newuserdata(thread, 0);
    if (!lua_toboolean(thread, 1)) return 1;
    if (lua_isboolean(thread, 1)) {
        lua_newtable(thread);
        lua_pushvalue(thread, -1);
        lua_pushboolean(thread, 1);
        lua_rawset(thread, lua_upvalueindex(kProxyTables));
        SetStandIn(thread, 2, 3);
        lua_settop(thread, 2);
        return 1;
    }
    bool isProxy = false;
    if (PushScriptMetatable(thread, 1)) {
        lua_rawget(thread, lua_upvalueindex(kProxyTables));
        isProxy = lua_toboolean(thread, -1);
        lua_pop(thread, 1);
    }
    if (!isProxy) return luaL_argerror(thread, 1, "boolean or proxy expected");
    lua_getmetatable(thread, 1);
    lua_setmetatable(thread, 2);
    return 1;
}

/// `debug.setmetatable`. A box keeps the metatable of its class, which no other value can have. Every cdata keeps the
/// foreign function interface's, which the bindings' direct calls go through. The one metatable that every light
/// userdata shares stays as it is too: the host and the libraries hand them out (`cjson.null`), and the machine did
/// not survive a script's change of it everywhere.
int SetMetatable(lua_State* thread) {
    luaL_checkany(thread, 1);
    const int type = lua_type(thread, 2);
    luaL_argcheck(thread, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    lua_settop(thread, 2);
    if (IsBoxMetatable(thread, 2)) {
        return luaL_error(thread, "debug.setmetatable: the metatable of a bound class is for its objects alone");
    }
    if (std::strcmp(luaL_typename(thread, 1), "cdata") == 0) {
        return luaL_error(thread, "debug.setmetatable: the metatable of cdata belongs to the ffi library");
    }
    if (lua_type(thread, 1) == LUA_TLIGHTUSERDATA) {
        return luaL_error(thread, "debug.setmetatable: a light userdata has no metatable of its own");
    }
    if (lua_getmetatable(thread, 1)) {
        if (IsBoxMetatable(thread, 3))
            return luaL_error(thread, "debug.setmetatable: a bound object keeps its metatable");
        lua_pop(thread, 1);
    }
    if (lua_type(thread, 1) == LUA_TUSERDATA && type == LUA_TTABLE) {
        SetStandIn(thread, 1, 2);
    } else {
        lua_setmetatable(thread, 1);
    }
    lua_pushboolean(thread, 1);
    return 1;
}

/// Gives `NewProxy` and `SetMetatable` their upvalues: the table of forwarding metamethods and that of the
/// bindings' box metatables. Its own are the machine and a weak set of the tables that `newproxy` made.
int MakeMetatableFunctions(lua_State* thread) {
    luaL_checktype(thread, 1, LUA_TTABLE);
    luaL_checktype(thread, 2, LUA_TTABLE);
    lua_settop(thread, 2);
    for (const lua_CFunction function : {NewProxy, SetMetatable}) {
        lua_pushvalue(thread, lua_upvalueindex(1));
        lua_pushvalue(thread, 1);
        lua_pushvalue(thread, lua_upvalueindex(1));
        lua_pushcclosure(thread, FinaliseUserdata, 1);
        lua_pushvalue(thread, lua_upvalueindex(2));
        lua_pushvalue(thread, 2);
        lua_pushcclosure(thread, function, 5);
    }
    return 2;
}

// The loaders. Each compiles in text mode and names a refused compiled chunk.

void PushRefusal(lua_State* thread, std::string_view name) {
    lua_pushlstring(thread, name.data(), name.size());
    lua_pushliteral(thread, ": a compiled chunk is refused; only source text is loaded");
    lua_concat(thread, 2);
}

int RefuseCompiled(lua_State* thread, const char* name) {
    lua_pushnil(thread);
    PushRefusal(thread, name);
    return 2;
}

int FinishLoad(lua_State* thread, int status, const char* name) {
    if (status == 0) return 1;
    ExplainRefusal(thread, name);
    lua_pushnil(thread);
    lua_insert(thread, -2);
    return 2;
}

/// Where the reader keeps the piece that the compiler is reading.
constexpr int kPieceSlot = 4;

const char* ReadPiece(lua_State* thread, void*, size_t* size) {
    luaL_checkstack(thread, 2, "too many nested functions");
    lua_pushvalue(thread, 1);
    lua_call(thread, 0, 1);
    if (lua_isnil(thread, -1)) {
        lua_pop(thread, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(thread, -1)) luaL_error(thread, "reader function must return a string");
    lua_replace(thread, kPieceSlot);
    return lua_tolstring(thread, kPieceSlot, size);
}

/// A mode that allows no text allows nothing.
bool AllowsText(lua_State* thread, int index) { return std::strchr(luaL_optstring(thread, index, "bt"), 't'); }

int LoadChunk(lua_State* thread, const char* name) {
    if (!AllowsText(thread, 3)) return RefuseCompiled(thread, name);
    if (lua_type(thread, 1) == LUA_TFUNCTION) {
        const char* chunkName = luaL_optstring(thread, 2, "=(load)");
        lua_settop(thread, kPieceSlot);
        return FinishLoad(thread, lua_loadx(thread, ReadPiece, nullptr, chunkName, "t"), name);
    }
    size_t length = 0;
    const char* source = luaL_checklstring(thread, 1, &length);
    const char* chunkName = luaL_optstring(thread, 2, source);
    return FinishLoad(thread, luaL_loadbufferx(thread, source, length, chunkName, "t"), name);
}

int Load(lua_State* thread) { return LoadChunk(thread, "load"); }
int LoadString(lua_State* thread) { return LoadChunk(thread, "loadstring"); }

int LoadFile(lua_State* thread) {
    if (!AllowsText(thread, 2)) return RefuseCompiled(thread, "loadfile");
    return FinishLoad(thread, luaL_loadfilex(thread, luaL_optstring(thread, 1, nullptr), "t"), "loadfile");
}

int DoFile(lua_State* thread) {
    lua_settop(thread, 1);
    if (LoadFile(thread) != 1) return lua_error(thread);
    lua_call(thread, 0, LUA_MULTRET);
    return lua_gettop(thread) - 1;
}

constexpr std::string_view kGuardScript = R"lua(
local support, makeMetatableFunctions, scriptMetatable, guardFinaliser, load, loadstring, loadfile, dofile = ...
local error, format, getmetatable, pairs, rawequal, rawget, type =
    error, string.format, getmetatable, pairs, rawequal, rawget, type
local debug, ffi, package = debug, require("ffi"), package

-- What a userdata with a stand-in metatable does on each event is what the script's table says. The stand-in gives
-- that table as its `__metatable`, which `getmetatable` reads in compiled code too; other values are rarer here.
local function handler(value, event)
    local meta = type(value) == "userdata" and getmetatable(value)
    if type(meta) ~= "table" then meta = scriptMetatable(value) end
    return type(meta) == "table" and rawget(meta, event) or nil
end

local function fail(what, value)
    error(format("attempt to %s a %s value", what, type(value)), 3)
end

local forwarders = {}

function forwarders.__index(self, key)
    local found = handler(self, "__index")
    if found == nil then fail("index", self) end
    if type(found) == "function" then return found(self, key) end
    return found[key]
end

function forwarders.__newindex(self, key, value)
    local found = handler(self, "__newindex")
    if found == nil then fail("index", self) end
    if type(found) == "function" then return found(self, key, value) end
    found[key] = value
end

function forwarders.__call(self, ...)
    local found = handler(self, "__call")
    if found == nil then fail("call", self) end
    return found(self, ...)
end

function forwarders.__len(self)
    local found = handler(self, "__len")
    if found == nil then fail("get length of", self) end
    return found(self)
end

function forwarders.__unm(self)
    local found = handler(self, "__unm")
    if found == nil then fail("perform arithmetic on", self) end
    return found(self, self)
end

function forwarders.__tostring(self)
    local found = handler(self, "__tostring")
    if found == nil then return format("userdata: %p", self) end
    return found(self)
end

-- Either operand may be the one with the metamethod, as in the machine.
for event, what in pairs({ __add = "perform arithmetic on", __sub = "perform arithmetic on",
        __mul = "perform arithmetic on", __div = "perform arithmetic on", __mod = "perform arithmetic on",
        __pow = "perform arithmetic on", __concat = "concatenate" }) do
    forwarders[event] = function(a, b)
        local found = handler(a, event)
        if found == nil then found = handler(b, event) end
        if found == nil then fail(what, type(a) == "userdata" and a or b) end
        return found(a, b)
    end
end

-- A comparison takes a metamethod that both operands share.
local function shared(a, b, event)
    local found = handler(a, event)
    if found ~= nil and rawequal(found, handler(b, event)) then return found end
end

function forwarders.__eq(a, b)
    local found = shared(a, b, "__eq")
    return found ~= nil and not not found(a, b)
end

function forwarders.__lt(a, b)
    local found = shared(a, b, "__lt")
    if found == nil then error("attempt to compare two userdata values", 2) end
    return not not found(a, b)
end

function forwarders.__le(a, b)
    local found = shared(a, b, "__le")
    if found ~= nil then return not not found(a, b) end
    found = shared(b, a, "__lt")
    if found == nil then error("attempt to compare two userdata values", 2) end
    return not found(b, a)
end

newproxy, debug.setmetatable = makeMetatableFunctions(forwarders, support.boxMetatables)
debug.getmetatable = scriptMetatable

local gc, metatype = ffi.gc, ffi.metatype
function ffi.gc(cdata, finaliser)
    if finaliser ~= nil then finaliser = guardFinaliser(finaliser) end
    return gc(cdata, finaliser)
end

-- The machine reads a type's metatable once, so its copy with the finaliser guarded is final.
function ffi.metatype(ctype, meta)
    if type(meta) == "table" and rawget(meta, "__gc") ~= nil then
        local copy = {}
        for key, value in pairs(meta) do copy[key] = value end
        copy.__gc = guardFinaliser(rawget(meta, "__gc"))
        meta = copy
    end
    return metatype(ctype, meta)
end

_G.load, _G.loadstring, _G.loadfile, _G.dofile = load, loadstring, loadfile, dofile
-- Opening the library again would give the unguarded functions back.
package.preload.ffi = nil

-- What `require` does until the host gives it a loader of its own.
local searchpath = package.searchpath
package.loaders[2] = function(name)
    local path, explanation = searchpath(name, package.path)
    if not path then return explanation end
    local chunk, problem = loadfile(path)
    if not chunk then error(format("error loading module '%s' from file '%s':\n\t%s", name, path, problem), 2) end
    return chunk
end
)lua";

}  // namespace

void ExplainRefusal(lua_State* thread, std::string_view name) {
    const char* message = lua_tostring(thread, -1);
    if (!message || message != kWrongMode) return;
    lua_pop(thread, 1);
    PushRefusal(thread, name);
}

void GuardLibrary(Machine& machine) {
    lua_State* thread = machine.main;
    luaL_loadbufferx(thread, kGuardScript.data(), kGuardScript.size(), "=bindings", "t");
    lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.support);
    lua_pushlightuserdata(thread, &machine);
    lua_createtable(thread, 0, 0);
    lua_createtable(thread, 0, 1);
    lua_pushliteral(thread, "k");
    lua_setfield(thread, -2, "__mode");
    lua_setmetatable(thread, -2);
    lua_pushcclosure(thread, MakeMetatableFunctions, 2);
    lua_pushcfunction(thread, GetMetatable);
    lua_pushlightuserdata(thread, &machine);
    lua_pushcclosure(thread, GuardFinaliser, 1);
    for (const lua_CFunction loader : {Load, LoadString, LoadFile, DoFile}) lua_pushcfunction(thread, loader);
    lua_call(thread, 8, 0);
}

}  // namespace Lua
