/*
 * Holds Lua values for the program in the registry and calls script functions under an error
 * handler. A Value points to a counted Reference, which stores the registry place and the serial
 * of its machine. Uses check that serial first, so a value whose machine has closed reads as nil
 * or throws. Calls come in two kinds: the short way for bound objects outside a call, and the
 * general one, where BeginCall, the pushes and FinishCall must follow in that order. Both keep
 * callDepth, which decides where the handler lies, and pass script errors to ThrowScriptError.
 */
#include "engine/lua/value.h"

#include <cmath>
#include <lua.hpp>

#include "engine/base/text.h"
#include "engine/lua/convert.h"
#include "engine/lua/machine.h"
#include "engine/scene/application.h"

namespace Lua {

struct Value::Reference final : Counted {
    ~Reference() override { Release(); }

    bool IsLive(const Machine* machine) const { return machine && machine->serial == serial; }

    // Makes no Lua call: the place is only queued, and the next new Value takes it over. Clearing
    // the serial turns a second release, such as the destructor's after an explicit one, into a
    // no-op.
    void Release() {
        Machine* machine = Machine::Current();
        if (!IsLive(machine)) return;
        machine->droppedReferences.push_back(place);
        --machine->liveReferences;
        serial = 0;
    }

    int serial = 0;
    int place = 0;
    Type type = Type::Nil;
    // Only compared, never dereferenced.
    const void* identity = nullptr;
};

Value::Value(Stack stack, int index) {
    if (stack.IsNone(index)) return;
    Machine& machine = stack.machine();
    reference_ = MakeRef<Reference>();
    // Type and pointer are read before the push below, which would shift a negative index.
    reference_->type = stack.TypeAt(index);
    reference_->identity = lua_topointer(stack.thread(), index);

    lua_pushvalue(stack.thread(), index);
    if (machine.droppedReferences.empty()) {
        reference_->place = luaL_ref(stack.thread(), LUA_REGISTRYINDEX);
    } else {
        // With places 7 and 9 queued, the new value takes 9 and overwrites whatever that slot
        // still held.
        reference_->place = machine.droppedReferences.back();
        machine.droppedReferences.pop_back();
        lua_rawseti(stack.thread(), LUA_REGISTRYINDEX, reference_->place);
    }
    // Set only once the place is filled; until then the reference counts as dead and its
    // destructor queues nothing.
    reference_->serial = machine.serial;
    ++machine.liveReferences;
}

Value::operator bool() const { return reference_ && reference_->IsLive(Machine::Current()); }

void Value::Release() {
    if (reference_) reference_->Release();
    reference_ = nullptr;
}

Type Value::type() const { return *this ? reference_->type : Type::Nil; }

// Two dead values are equal, a dead and a live one never. Numbers have no pointer, so two Values
// taken separately from the number 5 differ, while two that share one reference are equal.
bool Value::operator==(const Value& other) const {
    if (!*this || !other) return !*this && !other;
    return reference_ == other.reference_ ||
           (reference_->identity && reference_->identity == other.reference_->identity);
}

void Value::Push(Stack stack) const {
    if (!reference_ || !reference_->IsLive(&stack.machine())) return stack.PushNil();
    lua_rawgeti(stack.thread(), LUA_REGISTRYINDEX, reference_->place);
}

void Value::PushPresent(Stack stack) const {
    if (!reference_ || !reference_->IsLive(&stack.machine())) throw Error("a script table or function is missing");
    lua_rawgeti(stack.thread(), LUA_REGISTRYINDEX, reference_->place);
}

// With three values on the stack, the function lands at 4 outside a call. Inside one, the handler
// takes 4 and the function 5, which is where FinishCall looks for them.
Stack Value::PushForCall(int& top, int& function) const {
    Machine* machine = Machine::Current();
    if (!reference_ || !reference_->IsLive(machine)) throw Error("a script function is missing");
    if (machine->fast.depth != 0) machine->RefuseScripts();
    lua_State* main = machine->main;
    top = lua_gettop(main);
    function = top + 1;
    if (machine->callDepth != 0) {
        lua_rawgeti(main, LUA_REGISTRYINDEX, machine->errorHandler);
        ++function;
    }
    lua_rawgeti(main, LUA_REGISTRYINDEX, reference_->place);
    return {main, *machine};
}

// False means that nothing was pushed or called, and the caller must take the general way. True
// means that the script ran to its end; its results are dropped.
bool Value::CallWithObjects(const ObjectArgument* objects, int count) const {
    Machine* machine = Machine::Current();
    if (!reference_ || !reference_->IsLive(machine)) throw Error("a script function is missing");
    if (machine->fast.depth != 0) machine->RefuseScripts();
    // Inside a call, the handler goes below the function, at a height that only the stack can tell.
    if (machine->callDepth != 0) return false;
    switch (count) {
        case 1: return CallWithObjects<1>(*machine, objects);
        case 2: return CallWithObjects<2>(*machine, objects);
        case 3: return CallWithObjects<3>(*machine, objects);
        case 4: return CallWithObjects<4>(*machine, objects);
        case 5: return CallWithObjects<5>(*machine, objects);
        case 6: return CallWithObjects<6>(*machine, objects);
        case 7: return CallWithObjects<7>(*machine, objects);
        case 8: return CallWithObjects<8>(*machine, objects);
        default: return false;
    }
}

template <int Count>
bool Value::CallWithObjects(Machine& machine, const ObjectArgument* objects) const {
    // Every place is found before anything is pushed, so that the usual way can start afresh.
    int places[Count];
    const HandleTable& handles = Service<HandleTable>();
    for (int i = 0; i < Count; ++i) {
        const ObjectArgument& object = objects[i];
        // A handle is looked up only while its object still exists. Place 0 means that there is no
        // script value to pass.
        places[i] = object.record                 ? machine.PlaceOf(*object.record)
                    : handles.Find(object.handle) ? machine.PlaceOf(object.handle)
                                                  : 0;
        if (places[i] == 0) return false;
    }

    // Looking up values that are there already makes none, so no finaliser runs during set-up: an
    // error of the script is the only one, and its message is then all that is left on the stack.
    lua_State* main = machine.main;
    // These fixed stack places hold only while no call is running, which the caller has checked.
    lua_rawgeti(main, Machine::kRegistryPlace, reference_->place);
    for (const int place : places) lua_rawgeti(main, Machine::kRegistryPlace, place);
    ++machine.callDepth;
    const int status = lua_pcall(main, Count, 0, Machine::kHandlerPlace);
    --machine.callDepth;
    if (status != 0) [[unlikely]] {
        // Copied before the pop, after which the collector may free the Lua string.
        const std::string error = lua_isstring(main, -1) ? lua_tostring(main, -1) : "a script failed";
        lua_pop(main, 1);
        ThrowScriptError(error);
    }
    return true;
}

Stack Value::MainStack() {
    Machine* machine = Machine::Current();
    if (!machine) throw Error("the script state is closed");
    return machine->mainStack();
}

void detail::ThrowTopError(Stack stack) {
    // Anything but a string would have to be converted, which makes a value again.
    lua_State* thread = stack.thread();
    ThrowScriptError(lua_type(thread, -1) == LUA_TSTRING ? lua_tostring(thread, -1)
                                                         : "a script raised an error that is no text");
}

void PushQuitting(lua_State* thread, const Quitting& quitting) { lua_pushstring(thread, quitting.what()); }

// A quit crosses the scripts as plain text and becomes a Quitting again here. The text alone is
// not enough: an exit status must be set too.
void ThrowScriptError(const std::string& message) {
    // A script may catch the quit and raise something else, or wrap it in a message of its own.
    if (App::ExitStatus() && Contains(message, kScriptQuits)) throw Quitting(message);
    throw Error(message);
}

void detail::BeginCall(Stack stack) {
    if (stack.machine().callDepth != 0) lua_rawgeti(stack.thread(), LUA_REGISTRYINDEX, stack.machine().errorHandler);
}

void detail::FinishCall(Stack stack, int function, int arguments, int results) {
    // The virtual machine bounds its own stack, but not the native one that calls through us use up. Each
    // round from the program into a script and back counts twice.
    constexpr int kMaxDepth = 200;
    int& depth = stack.machine().callDepth;
    // Thrown before the count is raised, so the depth stays balanced.
    if (depth >= kMaxDepth) throw Error("calls between the program and the scripts are nested too deeply");

    lua_State* thread = stack.thread();
    // Inside a call, stack places count from the running function's frame, so BeginCall pushed a handler.
    const int handler = depth == 0 ? Machine::kHandlerPlace : function - 1;
    ++depth;
    const int status = lua_pcall(thread, arguments, results, handler);
    --depth;
    // The message stays on the stack, so restoring the height is left to the caller.
    if (status != 0) ThrowScriptError(lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "a script failed");
}

Table Table::New() {
    const Stack stack = MainStack();
    const StackGuard guard(stack);
    detail::Unprotected(stack, [&] { stack.PushTable(0); });
    // The Value takes its registry place before the guard restores the stack.
    return {stack, -1};
}

// Expects the table below the key and leaves the result on top, with the table, the key and
// perhaps more beneath it. A raw hit, or a table without a metatable, needs no call; otherwise a
// metamethod may raise an error, so the look-up runs as a protected call.
void Table::Index(Stack stack) {
    lua_State* thread = stack.thread();
    const int table = stack.Top() - 1;
    lua_pushvalue(thread, -1);
    lua_rawget(thread, table);
    if (!lua_isnil(thread, -1) || !lua_getmetatable(thread, table)) return;

    detail::BeginCall(stack);
    stack.machine().PushSupport(stack, "index");
    // Read after the push, so it is right whether or not BeginCall added a handler.
    const int function = stack.Top();
    lua_pushvalue(thread, table);
    lua_pushvalue(thread, table + 1);
    detail::FinishCall(stack, function, 2, 1);
}

void Table::RawSet(Stack stack) {
    // Lua would raise its own error for a nil or NaN key; testing first turns that into an Error.
    const bool isNan = stack.TypeAt(-2) == Type::Number && std::isnan(stack.ToNumber(-2));
    if (stack.IsNone(-2) || isNan) throw Error("that cannot be a key of a table");
    lua_rawset(stack.thread(), -3);
}

template <class T>
T Table::GetIf(Type type, std::string_view name) const {
    const Value field = Get(name);
    return field.type() == type ? field.As<T>() : T();
}

Function Table::GetFunction(std::string_view name) const { return GetIf<Function>(Type::Function, name); }

// For "a.b.c", a number at "b" ends the walk and gives an empty Table.
Table Table::GetTable(std::string_view path) const {
    Table table = *this;
    for (const std::string_view name : Split(path, '.')) {
        table = table.GetIf<Table>(Type::Table, name);
        if (!table) break;
    }
    return table;
}

std::vector<std::pair<Value, Value>> Table::Entries() const {
    const Stack stack = MainStack();
    const StackGuard guard(stack);
    std::vector<std::pair<Value, Value>> entries;
    PushPresent(stack);
    // Only the value is popped each round, because lua_next needs the previous key on top.
    for (stack.PushNil(); lua_next(stack.thread(), -2); lua_pop(stack.thread(), 1)) {
        entries.emplace_back(Value(stack, -2), Value(stack, -1));
    }
    return entries;
}

}  // namespace Lua
