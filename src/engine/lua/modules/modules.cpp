#include "engine/lua/modules/modules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <lua.hpp>
#include <string_view>
#include <vector>

#include "engine/lua/machine.h"

extern "C" {
int luaopen_cjson(lua_State*);
int luaopen_cjson_safe(lua_State*);
int luaopen_lpeg(lua_State*);
int luaopen_mime_core(lua_State*);
int luaopen_socket_core(lua_State*);
}

namespace {

// lpeg writes past its memory on two patterns that it should refuse, so they are refused before it sees them.
// This reads a pattern the way that lpeg 1.0 lays it out: the compiled code, its size, and then the tree, each
// node of which has its first child right after it and its second, if any, `sibling` nodes further on.

struct Node {
    uint8_t tag;
    uint8_t capture;
    uint16_t key;
    int32_t sibling;
};

struct Pattern {
    void* code;
    int codeSize;
    Node tree[1];
};

constexpr const char* kPatternType = "lpeg-pattern";

// By tag: how many children a node has, and whether it is a capture.
constexpr uint8_t kChildren[] = {0, 0, 0, 0, 0, 1, 2, 2, 1, 1, 0, 0, 2, 1, 1, 1, 1};
constexpr uint8_t kFirstCapture = 15;

/// lpeg's compiler and its checks follow a tree down on the native stack, and deeper than this, there is not
/// enough of it left once matches that call the scripts back are nested inside one another.
constexpr int kMaxPatternDepth = 10'000;

// Upvalues of the checks.
constexpr int kToPattern = 1, kChecked = 2;

/// Replaces the value at `index` by the pattern that lpeg makes of it.
void ToPattern(lua_State* thread, int index) {
    if (lua_type(thread, index) == LUA_TUSERDATA && lua_getmetatable(thread, index)) {
        luaL_getmetatable(thread, kPatternType);
        const bool isPattern = lua_rawequal(thread, -1, -2);
        lua_pop(thread, 2);
        if (isPattern) return;
    }
    lua_pushvalue(thread, lua_upvalueindex(kToPattern));
    lua_pushvalue(thread, index);
    lua_call(thread, 1, 1);
    lua_replace(thread, index);
}

size_t NodeCount(lua_State* thread, int index) {
    const size_t size = lua_objlen(thread, index);
    return size < offsetof(Pattern, tree) ? 0 : (size - offsetof(Pattern, tree)) / sizeof(Node);
}

/// Refuses the pattern at `index` when its tree is too deep, in the words that lpeg has for captures nested too
/// deeply. Each pattern is looked at once.
void CheckDepth(lua_State* thread, int index) {
    const int checked = lua_upvalueindex(kChecked);
    lua_pushvalue(thread, index);
    lua_rawget(thread, checked);
    const bool seen = lua_toboolean(thread, -1);
    lua_pop(thread, 1);
    if (seen) return;
    const Node* tree = static_cast<const Pattern*>(lua_touserdata(thread, index))->tree;
    const size_t count = NodeCount(thread, index);
    bool captures = false;
    int deepest = 0;
    std::vector<std::pair<size_t, int>> pending = {{0, 1}};
    while (!pending.empty() && deepest <= kMaxPatternDepth) {
        const auto [at, depth] = pending.back();
        pending.pop_back();
        // A tree that is not what this expects is left to lpeg.
        if (at >= count || tree[at].tag >= std::size(kChildren)) break;
        deepest = std::max(deepest, depth);
        captures = captures || tree[at].tag >= kFirstCapture;
        if (kChildren[tree[at].tag] >= 1) pending.push_back({at + 1, depth + 1});
        if (kChildren[tree[at].tag] == 2) pending.push_back({at + tree[at].sibling, depth + 1});
    }
    if (deepest > kMaxPatternDepth) {
        lua_pushstring(thread, captures ? "subcapture nesting too deep" : "pattern nested too deeply");
        lua_error(thread);
    }
    lua_pushvalue(thread, index);
    lua_pushboolean(thread, 1);
    lua_rawset(thread, checked);
}

/// Before `lpeg.match`, whose match-time and function captures call the scripts back: the pattern that it
/// matches with.
int CheckMatch(lua_State* thread) {
    luaL_checkany(thread, 1);
    Lua::CheckNativeStack(thread);
    lua_settop(thread, 1);
    ToPattern(thread, 1);
    CheckDepth(thread, 1);
    return 1;
}

/// Before a pattern's `^`, whose tree lpeg sizes in an `int` that a large count overflows: the pattern. lpeg turns
/// the count into an `int` as this does, and refuses a tree too large for memory with this text.
int CheckRepeat(lua_State* thread) {
    lua_settop(thread, 2);
    if (!lua_isnumber(thread, 2)) return 1;
    const double number = lua_tonumber(thread, 2);
    bool tooLarge = !(std::fabs(number) < 0x1p62);
    if (!tooLarge) {
        const auto count = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(number)));
        ToPattern(thread, 1);
        const auto nodes = static_cast<int64_t>(NodeCount(thread, 1));
        const int64_t size = count >= 0 ? (int64_t{count} + 1) * (nodes + 1) : -int64_t{count} * (nodes + 3) - 1;
        tooLarge = size > INT_MAX;
    }
    if (tooLarge) {
        lua_pushliteral(thread, "userdata length overflow");
        lua_error(thread);
    }
    lua_settop(thread, 1);
    return 1;
}

void PushCheck(lua_State* thread, lua_CFunction check, int module) {
    lua_getfield(thread, module, "P");
    lua_newtable(thread);
    lua_createtable(thread, 0, 1);
    lua_pushliteral(thread, "k");
    lua_setfield(thread, -2, "__mode");
    lua_setmetatable(thread, -2);
    lua_pushcclosure(thread, check, 2);
}

// Each calls the library's function as a tail call, so that its errors name the script's place.
constexpr std::string_view kLpegGuards = R"lua(
local match, power, checkMatch, checkRepeat = ...
return function(pattern, ...) return match(checkMatch(pattern), ...) end,
    function(pattern, count) return power(checkRepeat(pattern, count), count) end
)lua";

/// `select` asks each object for its descriptor, and a protected function calls its own: both call the scripts
/// back on the native stack.
constexpr std::string_view kSocketGuards = R"lua(
local select, protect, checkRoom = ...
return function(...)
    checkRoom()
    return select(...)
end, function(body)
    local protected = protect(body)
    return function(...)
        checkRoom()
        return protected(...)
    end
end
)lua";

int CheckRoom(lua_State* thread) {
    Lua::CheckNativeStack(thread);
    return 0;
}

}  // namespace

int Lua::OpenLpeg(lua_State* thread) {
    const int results = luaopen_lpeg(thread);
    const int module = lua_gettop(thread);
    luaL_getmetatable(thread, kPatternType);
    const int meta = module + 1;
    luaL_loadbuffer(thread, kLpegGuards.data(), kLpegGuards.size(), "=bindings");
    lua_getfield(thread, module, "match");
    lua_getfield(thread, meta, "__pow");
    PushCheck(thread, CheckMatch, module);
    PushCheck(thread, CheckRepeat, module);
    lua_call(thread, 4, 2);
    lua_setfield(thread, meta, "__pow");
    lua_setfield(thread, module, "match");
    lua_settop(thread, module);
    AdoptMetatables(thread);
    return results;
}

int Lua::OpenCjson(lua_State* thread) {
    const int results = luaopen_cjson(thread);
    AdoptMetatables(thread);
    return results;
}

int Lua::OpenCjsonSafe(lua_State* thread) {
    const int results = luaopen_cjson_safe(thread);
    AdoptMetatables(thread);
    return results;
}

int Lua::OpenSocketCore(lua_State* thread) {
    const int results = luaopen_socket_core(thread);
    const int module = lua_gettop(thread);
    luaL_loadbuffer(thread, kSocketGuards.data(), kSocketGuards.size(), "=bindings");
    lua_getfield(thread, module, "select");
    lua_getfield(thread, module, "protect");
    lua_pushcfunction(thread, CheckRoom);
    lua_call(thread, 3, 2);
    lua_setfield(thread, module, "protect");
    lua_setfield(thread, module, "select");
    AdoptMetatables(thread);
    return results;
}

int Lua::OpenMimeCore(lua_State* thread) {
    const int results = luaopen_mime_core(thread);
    AdoptMetatables(thread);
    return results;
}
