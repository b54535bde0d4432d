#include <pthread.h>

#include <algorithm>
#include <cstdint>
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
// A library's own userdata, such as a file handle or a pattern, wears the library's metatable, whose `__gc` the
// collector reads just as raw. So a script is never handed such a table: `getmetatable`, `debug.getmetatable` and
// `debug.getfenv` hand it a view, an empty table that reads the library's and writes to it, and that installs a
// finaliser given to it as a guarded one. A library's table that holds itself, as the file handles' does in its
// `__index`, holds its view there instead. The collector reads no other metatable for a finaliser: a cdata has
// its finaliser from `ffi.gc` or `ffi.metatype`, and no other value has one.
//
// A library function that calls the scripts back (`string.gsub`, a match of lpeg's, `coroutine.resume`) keeps a
// frame on the native stack for each level, which the machine does not bound; so each is replaced by one that
// first looks at how much of the native stack is left, and refuses a level with too little with the error that a
// script's own recursion ends in.
//
// The machine does not verify compiled chunks, so the loaders take source text only.
//
// The functions in C keep no library function that they replace, where `debug.getupvalue` would reach it. Those of
// `ffi` keep theirs: that library reaches past every check anyway; so do the bounded ones, whose functions refuse
// nothing but depth.

namespace Lua {

namespace {

// Upvalues of the functions that give userdata metatables.
constexpr int kMachine = 1, kForwarders = 2, kFinaliser = 3, kProxyTables = 4, kBoxMetatables = 5;

/// The library's text for a chunk of a mode that the caller did not allow.
constexpr std::string_view kWrongMode = "attempt to load chunk with wrong mode";

Machine& UpvalueMachine(lua_State* thread) {
    return *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(kMachine)));
}

/// Runs the function at `function` on the `count` values from `first`, and keeps whatever it raises, a yield
/// included, to itself: it is logged, headed by `what`, with its traceback.
void RunGuarded(lua_State* thread, Machine& machine, const char* what, int function, int first, int count) {
    const char* failure = nullptr;
    const int top = lua_gettop(thread);
    if (!lua_checkstack(thread, count + 3)) {
        failure = "it was not run, for the script stack is full";
    } else {
        lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.errorHandler);
        lua_pushvalue(thread, function);
        for (int i = 0; i < count; ++i) lua_pushvalue(thread, first + i);
        if (lua_pcall(thread, count, 0, top + 1) != 0) {
            failure = lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "it raised an error that is no text";
        }
    }
    if (failure) {
        try {
            Log::Error("{} failed: {}", what, failure);
        } catch (const std::exception&) {
            // Nothing may leave a finaliser, not even a failure to log.
        }
    }
    lua_settop(thread, top);
}

void RunFinaliser(lua_State* thread, Machine& machine, int function, int object) {
    RunGuarded(thread, machine, "a finaliser", function, object, 1);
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

/// The profiler's callback, which the profiler calls in a protected call of its own that ends the program when
/// it fails.
int RunGuardedCallback(lua_State* thread) {
    RunGuarded(thread, UpvalueMachine(thread), "a profiler callback", lua_upvalueindex(2), 1, lua_gettop(thread));
    return 0;
}

int GuardCallback(lua_State* thread) {
    luaL_checktype(thread, 1, LUA_TFUNCTION);
    lua_pushvalue(thread, lua_upvalueindex(kMachine));
    lua_pushvalue(thread, 1);
    lua_pushcclosure(thread, RunGuardedCallback, 2);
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

/// The metatable that the script sees for the value at `index`, whose finalisers need no view: what stands in for
/// a script's table, or the real one.
int GetMetatable(lua_State* thread) {
    luaL_checkany(thread, 1);
    if (!PushScriptMetatable(thread, 1)) lua_pushnil(thread);
    return 1;
}

bool IsFinaliserKey(lua_State* thread, int index) {
    size_t length = 0;
    const char* key = lua_type(thread, index) == LUA_TSTRING ? lua_tolstring(thread, index, &length) : nullptr;
    return key && length == 4 && std::memcmp(key, "__gc", 4) == 0;
}

bool IsBox(lua_State* thread, Machine& machine, int meta) {
    lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.support);
    lua_getfield(thread, -1, "boxMetatables");
    lua_pushvalue(thread, meta);
    lua_rawget(thread, -2);
    const bool isBox = lua_toboolean(thread, -1);
    lua_pop(thread, 3);
    return isBox;
}

// A view's upvalues.
constexpr int kViewed = 2;

/// A view's `__index`: the library's value, where its own finaliser is the one that the script gave.
int ReadThroughView(lua_State* thread) {
    lua_settop(thread, 2);
    const int meta = lua_upvalueindex(kViewed);
    if (IsFinaliserKey(thread, 2)) {
        lua_rawget(thread, meta);
        if (lua_tocfunction(thread, -1) == RunGuardedFinaliser) lua_getupvalue(thread, -1, 2);
        return 1;
    }
    lua_gettable(thread, meta);
    if (lua_rawequal(thread, -1, meta)) lua_pushvalue(thread, 1);
    return 1;
}

/// A view's `__newindex`. A bound class's finaliser frees what its objects hold, so it stays.
int WriteThroughView(lua_State* thread) {
    lua_settop(thread, 3);
    const int meta = lua_upvalueindex(kViewed);
    if (IsFinaliserKey(thread, 2) && !lua_isnil(thread, 3)) {
        if (IsBox(thread, UpvalueMachine(thread), meta)) {
            return luaL_error(thread, "the finaliser of a bound class belongs to the program");
        }
        lua_pushvalue(thread, lua_upvalueindex(kMachine));
        lua_pushvalue(thread, 3);
        lua_pushcclosure(thread, RunGuardedFinaliser, 2);
        lua_replace(thread, 3);
    }
    // Not raw, so that the machine sees a new metamethod.
    lua_settable(thread, meta);
    return 0;
}

/// Replaces the library's metatable at `index` by its view, which is made the first time.
void ToView(lua_State* thread, Machine& machine, int index) {
    const int meta = index < 0 ? lua_gettop(thread) + index + 1 : index;
    lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.views);
    const int views = lua_gettop(thread);
    lua_pushvalue(thread, meta);
    lua_rawget(thread, views);
    if (lua_isnil(thread, -1)) {
        lua_pop(thread, 1);
        lua_createtable(thread, 0, 0);
        const int view = lua_gettop(thread);
        lua_createtable(thread, 0, 3);
        for (const lua_CFunction access : {ReadThroughView, WriteThroughView}) {
            lua_pushlightuserdata(thread, &machine);
            lua_pushvalue(thread, meta);
            lua_pushcclosure(thread, access, 2);
        }
        lua_setfield(thread, -3, "__newindex");
        lua_setfield(thread, -2, "__index");
        lua_pushboolean(thread, 0);
        lua_setfield(thread, -2, "__metatable");
        lua_setmetatable(thread, view);
        lua_pushvalue(thread, meta);
        lua_pushvalue(thread, view);
        lua_rawset(thread, views);
        for (lua_pushnil(thread); lua_next(thread, meta); lua_pop(thread, 1)) {
            if (!lua_rawequal(thread, -1, meta)) continue;
            lua_pushvalue(thread, -2);
            lua_pushvalue(thread, view);
            lua_rawset(thread, meta);
        }
    }
    lua_replace(thread, meta);
    lua_settop(thread, meta);
}

/// Replaces a view at `index` by the library's table that it shows.
void FromView(lua_State* thread, int index) {
    if (!lua_istable(thread, index) || !lua_getmetatable(thread, index)) return;
    lua_pushliteral(thread, "__index");
    lua_rawget(thread, -2);
    if (lua_tocfunction(thread, -1) == ReadThroughView && lua_getupvalue(thread, -1, kViewed)) {
        lua_replace(thread, index);
    }
    lua_pop(thread, 2);
}

bool IsLibraryMetatable(lua_State* thread, int value) {
    return lua_type(thread, value) == LUA_TUSERDATA && !HasStandIn(thread, value);
}

/// `debug.getmetatable`.
int ViewMetatable(lua_State* thread) {
    GetMetatable(thread);
    if (lua_istable(thread, -1) && IsLibraryMetatable(thread, 1)) ToView(thread, UpvalueMachine(thread), -1);
    return 1;
}

/// For `getmetatable`, which gives a metatable's `__metatable` where it has one: the table that `getmetatable`
/// found for the value, or its view.
int PlainMetatable(lua_State* thread) {
    lua_settop(thread, 2);
    if (IsLibraryMetatable(thread, 1) && lua_getmetatable(thread, 1)) {
        if (lua_rawequal(thread, 2, 3)) ToView(thread, UpvalueMachine(thread), 2);
        lua_settop(thread, 2);
    }
    return 1;
}

/// `debug.getfenv`. The io library's functions and handles have the handles' metatable as their environment.
int GetEnvironment(lua_State* thread) {
    luaL_checkany(thread, 1);
    lua_settop(thread, 1);
    Machine& machine = UpvalueMachine(thread);
    if (IsLibraryMetatable(thread, 1) && lua_getmetatable(thread, 1)) ToView(thread, machine, 2);
    lua_settop(thread, 1);
    lua_getfenv(thread, 1);
    if (!lua_istable(thread, 2)) return 1;
    lua_rawgeti(thread, LUA_REGISTRYINDEX, machine.views);
    lua_pushvalue(thread, 2);
    lua_rawget(thread, -2);
    if (!lua_isnil(thread, -1)) lua_replace(thread, 2);
    lua_settop(thread, 2);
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
    FromView(thread, 2);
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

// The library functions that call the scripts back.

/// The native stack that such a function leaves at least, for the most that one more level of one can take (a
/// match of lpeg's that compiles a tree 10,000 deep) and for raising the error.
constexpr uintptr_t kNativeReserve = 3 << 20;

/// The lowest address that the native stack of this thread may reach before a call back is refused.
uintptr_t NativeLimit() {
    thread_local const uintptr_t limit = [] {
        pthread_attr_t attributes;
        void* low = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstack(&attributes, &low, &size);
            pthread_attr_destroy(&attributes);
        }
        return reinterpret_cast<uintptr_t>(low) + std::min<uintptr_t>(kNativeReserve, size / 2);
    }();
    return limit;
}

}  // namespace

void CheckNativeStack(lua_State* thread) {
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) >= NativeLimit()) return;
    // The place is that of the nearest script, past the replacements, which call this.
    lua_Debug frame;
    for (int level = 1; lua_getstack(thread, level, &frame); ++level) {
        lua_getinfo(thread, "Sl", &frame);
        if (frame.currentline > 0 && frame.source[0] != '=') {
            lua_pushfstring(thread, "%s:%d: stack overflow", frame.short_src, frame.currentline);
            RaiseError(thread);
        }
    }
    lua_pushliteral(thread, "stack overflow");
    RaiseError(thread);
}

namespace {

int CheckRoom(lua_State* thread) {
    CheckNativeStack(thread);
    return 0;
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
    CheckNativeStack(thread);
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
    CheckNativeStack(thread);
    lua_call(thread, 0, LUA_MULTRET);
    return lua_gettop(thread) - 1;
}

constexpr std::string_view kGuardScript = R"lua(
local support, makeMetatableFunctions, scriptMetatable, viewMetatable, plainMetatable, getEnvironment, guardFinaliser,
    guardCallback, checkRoom, load, loadstring, loadfile, dofile = ...
local error, format, getmetatable, pairs, rawequal, rawget, type =
    error, string.format, getmetatable, pairs, rawequal, rawget, type
local coroutine, debug, ffi, package, string, table = coroutine, debug, require("ffi"), package, string, table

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
debug.getmetatable, debug.getfenv = viewMetatable, getEnvironment

-- Only a userdata's metatable needs a view; a table's is found as fast as before.
function _G.getmetatable(...)
    local meta = getmetatable(...)
    if type(meta) == "table" and type(...) == "userdata" then return plainMetatable(..., meta) end
    return meta
end

-- Each of these calls the scripts back on the native stack. The call is a tail call, so that the function's errors
-- name the script's place.
local function bound(original)
    return function(...)
        checkRoom()
        return original(...)
    end
end
string.gsub, string.format, require = bound(string.gsub), bound(string.format), bound(require)
table.sort, table.foreach, table.foreachi = bound(table.sort), bound(table.foreach), bound(table.foreachi)

-- A coroutine resumed inside another also takes a quarter of a megabyte of memory, so coroutines nest 200 deep at
-- most, as calls between the program and the scripts do. A coroutine's depth is that of the one that resumed it
-- last, plus one; one that the program resumes is at the bottom.
local resume, running, wrap = coroutine.resume, coroutine.running, coroutine.wrap
local depths = setmetatable({}, { __mode = "k" })

local function deeper()
    local depth = (depths[running() or 0] or 0) + 1
    if depth > 200 then error("stack overflow", 3) end
    return depth
end

function coroutine.resume(thread, ...)
    checkRoom()
    if type(thread) == "thread" then depths[thread] = deeper() end
    return resume(thread, ...)
end

function coroutine.wrap(body)
    if type(body) ~= "function" then return wrap(body) end
    local thread, depth
    local continue = wrap(function(...)
        thread = running()
        depths[thread] = depth
        return body(...)
    end)
    return function(...)
        checkRoom()
        depth = deeper()
        if thread then depths[thread] = depth end
        return continue(...)
    end
end

-- The profiler runs its callback in a protected call of its own, and ends the program when that fails.
local openProfiler = package.preload["jit.profile"]
package.preload["jit.profile"] = openProfiler and function(...)
    local profiler = openProfiler(...)
    local start = profiler.start
    function profiler.start(mode, callback)
        if type(callback) == "function" then callback = guardCallback(callback) end
        return start(mode, callback)
    end
    return profiler
end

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

void AdoptMetatables(lua_State* thread) {
    Machine* machine = Machine::Current();
    if (!machine) return;
    const int top = lua_gettop(thread);
    for (lua_pushnil(thread); lua_next(thread, LUA_REGISTRYINDEX); lua_settop(thread, top + 1)) {
        if (lua_type(thread, -2) != LUA_TSTRING || !lua_istable(thread, -1)) continue;
        lua_pushliteral(thread, "__index");
        lua_rawget(thread, -2);
        if (lua_rawequal(thread, -1, -2)) ToView(thread, *machine, -2);
    }
    lua_settop(thread, top);
}

void GuardLibrary(Machine& machine) {
    lua_State* thread = machine.main;
    lua_createtable(thread, 0, 0);
    lua_createtable(thread, 0, 1);
    lua_pushliteral(thread, "kv");
    lua_setfield(thread, -2, "__mode");
    lua_setmetatable(thread, -2);
    machine.views = luaL_ref(thread, LUA_REGISTRYINDEX);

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
    for (const lua_CFunction function :
         {ViewMetatable, PlainMetatable, GetEnvironment, GuardFinaliser, GuardCallback, CheckRoom}) {
        lua_pushlightuserdata(thread, &machine);
        lua_pushcclosure(thread, function, 1);
    }
    for (const lua_CFunction loader : {Load, LoadString, LoadFile, DoFile}) lua_pushcfunction(thread, loader);
    lua_call(thread, 13, 0);
    AdoptMetatables(thread);
}

}  // namespace Lua
