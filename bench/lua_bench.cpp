/*
 * Measures what calls between Lua and C++ cost through the engine's binding, beside the same work
 * done by hand on a plain Lua state. The bare variants differ in how a method checks its object:
 * by metatable name, by a tag in the userdata, or not at all through LuaJIT's FFI. The last two
 * benchmarks go the other way and call a Lua function from C++. Every loop makes a thousand calls
 * or reads a pass, so the ratios in the goals hold for a single one as well.
 */
#include <lua.hpp>

#include "bench.h"

namespace {

// Each pass is a Lua loop of a thousand calls.
constexpr const char* kMethodLoop = "local t, n = ..., 0 for i = 1, 1000 do n = n + t:Health() end";
constexpr const char* kFieldLoop = "local t, n = ..., 0 for i = 1, 1000 do n = n + t.health end";
constexpr const char* kHandler = "return function(a, b, c, d) end";

struct Dummy final : Component {
    int Health() const { return health; }
    int health = 1;
};

// Registers the class before the first object is made, and does so once for each world. Further
// Dummy objects can then be added directly, as LuaKeptCallback does with its victim.
Handle<Dummy> BindDummy(TestWorld& world) {
    world.lua().Class<Dummy, Component>("Dummy").Method("Health", &Dummy::Health).Field("health", &Dummy::health);
    return SceneObject::New("dummy")->Add<Dummy>();
}

// The pointer closes the state when the benchmark ends, so raw copies of it must not outlive the
// owner.
std::unique_ptr<lua_State, decltype(&lua_close)> BareState() {
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    return {bare, lua_close};
}

/// What a binding that keeps a tag of its own in each userdata checks.
struct Tagged {
    const void* tag;
    int health;
};

// Its address is the tag, and its value is not read.
constexpr char kTag = 0;

/// Runs the method loop on a userdata that holds a `Tagged`, whose metatable `PushMetatable` pushes and
/// which offers `health` as "Health".
void BareMethodLoop(benchmark::State& state, void (*pushMetatable)(lua_State*), lua_CFunction health) {
    const auto owner = BareState();
    lua_State* bare = owner.get();
    // Compiles the loop without running it and leaves it at stack index 1. The userdata made next
    // stays at index 2, and all that is pushed after it is popped again by the end of the setup.
    luaL_loadstring(bare, kMethodLoop);
    *static_cast<Tagged*>(lua_newuserdata(bare, sizeof(Tagged))) = {&kTag, 1};
    pushMetatable(bare);
    // The metatable becomes its own __index, so that t:Health() finds the function stored in it
    // below.
    lua_pushvalue(bare, -1);
    lua_setfield(bare, -2, "__index");
    lua_pushcfunction(bare, health);
    lua_setfield(bare, -2, "Health");
    lua_setmetatable(bare, -2);
    Measure(state, [&] {
        // The call consumes its function and argument, so each pass pushes copies and leaves the
        // originals at 1 and 2 for the next.
        lua_pushvalue(bare, 1);
        lua_pushvalue(bare, 2);
        lua_call(bare, 1, 0);
    });
}

/// The check by name looks the metatable up in the registry at each call.
void LuaBareMethod(benchmark::State& state) {
    BareMethodLoop(
        state, [](lua_State* bare) { luaL_newmetatable(bare, "Dummy"); },
        [](lua_State* caller) {
            lua_pushinteger(caller, static_cast<const Tagged*>(luaL_checkudata(caller, 1, "Dummy"))->health);
            return 1;
        });
}

void LuaTaggedMethod(benchmark::State& state) {
    // The table has room for the two fields that BareMethodLoop sets, and unlike the named one it
    // is not in the registry.
    BareMethodLoop(
        state, [](lua_State* bare) { lua_createtable(bare, 0, 2); },
        [](lua_State* caller) {
            const auto* self = static_cast<const Tagged*>(lua_touserdata(caller, 1));
            // The address in the userdata is compared without any table lookup. luaL_typerror
            // raises a Lua error and does not return here.
            if (!self || self->tag != &kTag) return luaL_typerror(caller, 1, "Dummy");
            lua_pushinteger(caller, self->health);
            return 1;
        });
}

/// The same signature through the foreign function interface, with no checks at all.
int TaggedHealth(const Tagged* self) { return self->health; }

void LuaFfiMethod(benchmark::State& state) {
    const auto owner = BareState();
    lua_State* bare = owner.get();
    luaL_loadstring(bare, R"lua(
        local health = require("ffi").cast("int (*)(const void*)", ...)
        return function(t) local n = 0 for i = 1, 1000 do n = n + health(t) end end)lua");
    lua_pushlightuserdata(bare, reinterpret_cast<void*>(&TaggedHealth));
    // Running the chunk with the function's address as its argument replaces both with the
    // returned loop, which lands at index 1. The cast is thus done once and kept as an upvalue,
    // outside the timing.
    lua_call(bare, 1, 1);
    *static_cast<Tagged*>(lua_newuserdata(bare, sizeof(Tagged))) = {&kTag, 1};
    Measure(state, [&] {
        lua_pushvalue(bare, 1);
        lua_pushvalue(bare, 2);
        lua_call(bare, 1, 0);
    });
}

void BoundLoop(benchmark::State& state, const char* source) {
    TestWorld world;
    const Handle<Dummy> dummy = BindDummy(world);
    // Loaded once, so a pass pays for handing over the object and for the loop, but not for
    // compiling.
    const Lua::Function loop = world.lua().Load(source, "loop");
    Measure(state, [&] { loop.Call(dummy); });
}

void LuaBoundMethod(benchmark::State& state) { BoundLoop(state, kMethodLoop); }

void LuaBoundField(benchmark::State& state) { BoundLoop(state, kFieldLoop); }

void LuaBareCallback(benchmark::State& state) {
    const auto owner = BareState();
    lua_State* bare = owner.get();
    luaL_loadstring(bare, kHandler);
    lua_call(bare, 0, 1);
    int places[5];
    // luaL_ref pops the value on top and a new userdata takes its place. The first round stores
    // the handler, and the next four store the userdata of the round before, so places holds the
    // function and then its four arguments. The fifth userdata stays on the stack unused.
    for (int& place : places) {
        place = luaL_ref(bare, LUA_REGISTRYINDEX);
        lua_newuserdata(bare, 8);
    }
    Measure(state, [&] {
        // Fetched in order, the function comes first and the arguments above it, as lua_pcall
        // expects.
        for (const int place : places) lua_rawgeti(bare, LUA_REGISTRYINDEX, place);
        lua_pcall(bare, 4, 0, 0);
    });
}

/// As a hit is handed over: two roles and two records.
void LuaKeptCallback(benchmark::State& state) {
    TestWorld world;
    const Handle<Dummy> attacker = BindDummy(world);
    const Handle<Dummy> victim = SceneObject::New("victim")->Add<Dummy>();
    const auto skill = MakeRef<Bytes>(1);
    const auto bullet = MakeRef<Bytes>(1);
    const auto handler = world.Script<Lua::Function>(kHandler);
    Measure(state, [&] { handler.Call(attacker, victim, skill, bullet); });
}

BENCHMARK(LuaBareMethod);
BENCHMARK(LuaTaggedMethod);
BENCHMARK(LuaFfiMethod);
BENCHMARK(LuaBoundMethod);
BENCHMARK(LuaBoundField);
BENCHMARK(LuaBareCallback);
BENCHMARK(LuaKeptCallback);

const Goal method("1000 bound method calls / bare C function", "LuaBoundMethod", "LuaBareMethod", 1.25);
const Goal field("1000 field reads / bare C function", "LuaBoundField", "LuaBareMethod", 1.5);
// A limit below 1 asks the bound call to be faster than this one, by at least a quarter.
const Goal taggedMethod("1000 bound method calls / C function with a tag", "LuaBoundMethod", "LuaTaggedMethod", 0.75);
const Goal taggedField("1000 field reads / C function with a tag", "LuaBoundField", "LuaTaggedMethod", 0.75);
const Goal ffiMethod("1000 bound method calls / bare FFI call", "LuaBoundMethod", "LuaFfiMethod", 3);
const Goal ffiField("1000 field reads / bare FFI call", "LuaBoundField", "LuaFfiMethod", 3);
const Goal callback("Kept script function, four objects / bare pcall", "LuaKeptCallback", "LuaBareCallback", 1.25);

}  // namespace
