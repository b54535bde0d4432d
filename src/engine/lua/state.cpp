#include "engine/lua/state.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <lua.hpp>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/lua/machine.h"
#include "engine/scene/application.h"

namespace Lua {

namespace {

Machine& UpvalueMachine(lua_State* thread) {
    return *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(1)));
}

int Compile(lua_State* thread, std::string_view source, std::string_view fileName) {
    const int status =
        luaL_loadbufferx(thread, source.data(), source.size(), fmt::format("@{}", fileName).c_str(), "t");
    if (status != 0) ExplainRefusal(thread, fileName);
    return status;
}

constexpr const char* kSupportChunk = "=bindings";

/// What a signal handler may reach, which must not be a service: it can arrive while one is being made.
struct Interruptible {
    std::atomic<Machine*> machine = nullptr;
    std::atomic<State::Stopped> stopped = nullptr;
};

Interruptible interruptible;
static_assert(std::atomic<Machine*>::is_always_lock_free && std::atomic<State::Stopped>::is_always_lock_free);

/// A count hook, set for one instruction; the interpreter calls it in the script's own frame. It waits for a
/// script's own code, so that the binder's script, between a direct call and the reading of its result, goes on.
/// The machine calls no hook while it runs a finaliser.
void StopScript(lua_State* thread, lua_Debug* frame) {
    const State::Stopped stopped = interruptible.stopped.load();
    if (stopped) {
        lua_getinfo(thread, "Sl", frame);
        if (std::strcmp(frame->source, kSupportChunk) == 0) return;
    }
    lua_sethook(thread, nullptr, 0, 0);
    if (!stopped) return;
    char place[LUA_IDSIZE + 16];
    std::snprintf(place, sizeof place, "%s:%d", frame->short_src, frame->currentline);
    stopped(place);
    lua_pushfstring(thread, "%s: the script was stopped, because the program is quitting", place);
    RaiseError(thread);
}

int FindModule(lua_State* thread) {
    return Protect(thread, "require", [&] {
        const Stack stack(thread, UpvalueMachine(thread));
        const State::Module module = stack.machine().loader(std::string(stack.ToString(1)));
        if (!module.source) {
            stack.PushString(module.explanation);
        } else if (Compile(thread, *module.source, module.fileName) != 0) {
            throw Error(lua_tostring(thread, -1));
        }
        return 1;
    });
}

Function Support(Machine& machine, const char* name) {
    const StackGuard guard(machine.mainStack());
    machine.PushSupport(machine.mainStack(), name);
    return {machine.mainStack(), -1};
}

/// Finalisers are script code, so even collecting is a protected call.
void Collect(Machine& machine, std::string_view how) {
    const StackGuard guard(machine.mainStack());
    CallSupport(machine, "collect", [&](Stack stack) { stack.PushString(how); });
}

/// A table of the names and numbers of an enumeration, which the support script knows only by name.
template <NamedEnum E>
void PushNumbers(lua_State* thread) {
    const auto names = EnumNames(E{});
    lua_createtable(thread, 0, static_cast<int>(names.size()));
    for (const EnumName& entry : names) {
        lua_pushlstring(thread, entry.name.data(), entry.name.size());
        lua_pushinteger(thread, entry.value);
        lua_rawset(thread, -3);
    }
}

Function Closure(Machine& machine, lua_CFunction function) {
    const StackGuard guard(machine.mainStack());
    lua_pushlightuserdata(machine.main, &machine);
    detail::Unprotected(machine.mainStack(), [&] { lua_pushcclosure(machine.main, function, 1); });
    return {machine.mainStack(), -1};
}

/// Pushes the text of an error that is no string, from its `__tostring`, which may raise too.
void PushDescription(lua_State* thread) {
    if (luaL_getmetafield(thread, 1, "__tostring")) {
        lua_pushvalue(thread, 1);
        if (lua_pcall(thread, 1, 1, 0) == 0 && lua_isstring(thread, -1)) return;
        if (lua_isstring(thread, -1)) {
            lua_pushfstring(thread, "a script raised a %s as its error, whose __tostring failed: %s",
                            luaL_typename(thread, 1), lua_tostring(thread, -1));
            return;
        }
    }
    lua_pushfstring(thread, "a script raised a %s as its error", luaL_typename(thread, 1));
}

/// The error handler of every call into the scripts.
int AddTraceback(lua_State* thread) {
    // An error in here would take the place of the one that it handles.
    if (!lua_isstring(thread, 1)) PushDescription(thread);
    const char* message = lua_tostring(thread, -1);
    // An error that has passed through the program once has the whole traceback already.
    if (!Contains(message, "\nstack traceback:")) luaL_traceback(thread, thread, message, 1);
    return 1;
}

}  // namespace

void PushErrorMessage(lua_State* thread, std::string_view name, const char* reason) {
    // The place is that of the nearest script, which need not be our caller: the support script may be.
    lua_Debug frame;
    std::string place;
    for (int level = 1; place.empty() && lua_getstack(thread, level, &frame); ++level) {
        lua_getinfo(thread, "Sl", &frame);
        if (frame.currentline > 0 && frame.source[0] != '=') {
            place = fmt::format("{}:{}: ", frame.short_src, frame.currentline);
        }
    }
    const std::string message = fmt::format("{}{}: {}", place, name, reason);
    lua_pushlstring(thread, message.data(), message.size());
}

int RaiseError(lua_State* thread) {
    // After a call on the main thread the machine takes that for the running one, and an error does not set it
    // right: compiled code in a coroutine that caught the error would then use the wrong stack. A call does.
    lua_pushcfunction(thread, [](lua_State*) { return 0; });
    lua_call(thread, 0, 0);
    return lua_error(thread);
}

OpenMachine::OpenMachine() {
    App::On(Phase::Cleanup, [this] {
        if (!machine) return;
        // Enough to outpace whatever rate the pins are made at.
        machine->UnpinRecords(64 + 2 * std::exchange(machine->newPins, 0));
        machine->ReleaseGarbage();
    });
}

void Machine::PushSupport(Stack stack, const char* name) const {
    lua_rawgeti(stack.thread(), LUA_REGISTRYINDEX, support);
    lua_getfield(stack.thread(), -1, name);
    lua_replace(stack.thread(), -2);
}

void Machine::ReleaseGarbage() {
    while (!droppedRecords.empty()) {
        const Ref<Counted> last = std::move(droppedRecords.back());
        droppedRecords.pop_back();
    }
    for (const int place : droppedReferences) luaL_unref(main, LUA_REGISTRYINDEX, place);
    droppedReferences.clear();
}

State::State() : machine_(std::make_unique<Machine>()) {
    OpenMachine& open = Service<OpenMachine>();
    if (open.machine) throw Error("a script state is open already");
    lua_State* thread = machine_->main = luaL_newstate();
    if (!thread) throw Error("there is no memory for a script state");
    open.machine = machine_.get();
    machine_->serial = ++open.lastSerial;
    interruptible.machine = machine_.get();

    luaL_openlibs(thread);
    lua_settop(thread, 0);
    lua_pushcfunction(thread, AddTraceback);
    lua_pushvalue(thread, Machine::kHandlerPlace);
    machine_->errorHandler = luaL_ref(thread, LUA_REGISTRYINDEX);
    lua_pushvalue(thread, LUA_REGISTRYINDEX);

    luaL_loadbufferx(thread, kSupportScript.data(), kSupportScript.size(), kSupportChunk, "t");
    Closure(*machine_, Machine::CollectBox).Push(machine_->mainStack());
    lua_pushlightuserdata(thread, &machine_->fast.status);
    Closure(*machine_, Machine::TakeFastResult).Push(machine_->mainStack());
    Closure(*machine_, Machine::RaiseFastError).Push(machine_->mainStack());
    PushNumbers<Role>(thread);
    PushNumbers<detail::FastCalls::Status>(thread);
    lua_call(thread, 6, 2);
    machine_->recordBoxes = luaL_ref(thread, LUA_REGISTRYINDEX);
    machine_->support = luaL_ref(thread, LUA_REGISTRYINDEX);
    GuardLibrary(*machine_);
}

State::~State() {
    // From here on every reference is dead, so nothing that a finaliser sets off can call back in.
    Service<OpenMachine>().machine = nullptr;
    interruptible.machine = nullptr;
    machine_->closing = machine_->fast.closing = true;
    lua_close(machine_->main);
    machine_->droppedReferences.clear();
    machine_->ReleaseGarbage();
}

Function State::Load(std::string_view source, std::string_view fileName) {
    const Stack stack = machine_->mainStack();
    const StackGuard guard(stack);
    // Compiling is protected, but the collection step that follows it is not.
    const int status = detail::Unprotected(stack, [&] { return Compile(stack.thread(), source, fileName); });
    if (status != 0) throw Error(lua_tostring(stack.thread(), -1));
    return {stack, -1};
}

Value State::Require(std::string_view moduleName) { return Support(*machine_, "require").Call<Value>(moduleName); }

Table State::globals() const { return {machine_->mainStack(), LUA_GLOBALSINDEX}; }

Table State::GetTable(std::string_view path) const {
    Table table = globals().GetTable(path);
    if (!table) Log::Warning("the scripts have no table \"{}\"", path);
    return table;
}

Function State::GetFunction(std::string_view path) const {
    const size_t dot = path.rfind('.');
    const Table table = dot == path.npos ? globals() : globals().GetTable(path.substr(0, dot));
    return table ? table.GetFunction(path.substr(dot + 1)) : nullptr;
}

std::optional<std::string> State::CheckSyntax(std::string_view source, std::string_view fileName) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> thread(luaL_newstate(), lua_close);
    if (!thread) throw Error("there is no memory for a script state");
    // The compiler opens the foreign function library in mid-parse for a 64-bit literal, such as `1LL`, where the
    // state lacks it, and that leaves the state broken. With the libraries that a running game has, it compiles
    // whatever the game's state compiles.
    const lua_CFunction openLibraries = [](lua_State* opening) {
        luaL_openlibs(opening);
        return 0;
    };
    if (lua_cpcall(thread.get(), openLibraries, nullptr) != 0) throw Error("there is no memory for a script state");
    if (Compile(thread.get(), source, fileName) == 0) return std::nullopt;
    return lua_tostring(thread.get(), -1);
}

bool State::Interrupt(Stopped stopped) noexcept {
    // The handler runs on the thread that the signal interrupted, so what that thread stored before it called
    // into the machine is in memory; and setting a hook is the one thing that the machine allows from a signal.
    // A hook that finds the stop withdrawn removes itself.
    interruptible.stopped = stopped;
    const Machine* machine = interruptible.machine.load();
    if (!stopped || !machine || machine->callDepth == 0) return false;
    lua_sethook(machine->main, StopScript, LUA_MASKCOUNT, 1);
    return true;
}

std::vector<std::string> State::SetLoader(Loader loader) {
    machine_->loader = std::move(loader);
    return Support(*machine_, "setLoader").Call<std::vector<std::string>>(Closure(*machine_, FindModule));
}

void State::Open(std::string_view name, Opener opener) {
    Preload(name, opener);
    Require(name);
}

void State::Preload(std::string_view name, Opener opener) {
    globals().GetTable("package.preload").Set(name, Closure(*machine_, opener));
}

void State::CollectStep() { Collect(*machine_, "step"); }

void State::CollectAll() {
    // Compiled code keeps the closures that it was specialised to, and so their upvalues, for as long as
    // the function that it came from lives; whether there is such code depends on what the compiler chose.
    // Dropping it first lets a full collection free everything that nothing else holds.
    luaJIT_setmode(machine_->main, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
    machine_->nextPinToCheck = 0;
    machine_->UnpinRecords(SIZE_MAX);
    Collect(*machine_, "collect");
}

int State::referenceCount() const { return machine_->liveReferences; }

uint64_t State::directCallCount() const { return machine_->fast.count; }

void State::DefineEnum(std::string_view name, std::span<const EnumName> values) {
    const Table table = Table::New();
    for (const EnumName& entry : values) table.Set(entry.name, entry.value);
    Support(*machine_, "defineEnum").Call(name, table);
}

std::vector<const Member*> State::members() const {
    std::vector<const Member*> all;
    for (const auto& member : machine_->members) all.push_back(member.get());
    return all;
}

std::vector<const ClassInfo*> State::classes() const {
    std::vector<const ClassInfo*> all;
    for (const ClassInfo& info : machine_->classes) all.push_back(&info);
    return all;
}

}  // namespace Lua
