#pragma once

#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/lua/member.h"
#include "engine/lua/state.h"

namespace Lua {

struct MessageTypes;

/// The inside of the open `State`. Only this folder's source files include it.
struct Machine {
    struct Pinned {
        uint32_t generation = 0;
        int reference = 0;
    };

    /// Null while no state is open.
    static Machine* Current();

    /// The stack of the main thread, for the program's calls into the scripts.
    Stack mainStack() {
        if (fast.depth != 0) [[unlikely]]
            RefuseScripts();
        return {main, *this};
    }
    /// The registry place of an object's one script value, or 0 while it has none. A tracked object's value
    /// outlives it until another object takes its index, so callers make sure that the object lives.
    int PlaceOf(HandleId id) const {
        return id.index < trackedBoxes.size() && trackedBoxes[id.index].generation == id.generation
                   ? trackedBoxes[id.index].reference
                   : 0;
    }
    int PlaceOf(const Counted& record) const { return recordPins[record.scriptSlot_]; }
    /// Throws, and tells the direct call under way that its member reaches the scripts.
    [[noreturn]] void RefuseScripts();
    /// Pushes a function of support.cpp's script.
    void PushSupport(Stack stack, const char* name) const;
    /// The most derived bound class of `object`.
    const ClassInfo& ClassOf(const Object& object);
    /// The `__gc` of a record's box.
    static int CollectBox(lua_State* thread);
    /// Push the result that a direct call left, and raise the error that one left (fast_call.h).
    static int TakeFastResult(lua_State* thread);
    static int RaiseFastError(lua_State* thread);
    /// Looks at up to `count` pinned boxes, in turn, and unpins those whose record only the box holds.
    void UnpinRecords(size_t count);
    /// Releases the records and references that have been let go of since the last time.
    void ReleaseGarbage();

    /// The first place of the main stack holds the error handler for the calls that no script made.
    static constexpr int kHandlerPlace = 1;
    /// The second holds the registry, which a stack place reaches in fewer steps than its pseudo-index.
    static constexpr int kRegistryPlace = 2;

    lua_State* main = nullptr;
    /// Tells this state's references from those of one that was closed before it.
    int serial = 0;
    /// Calls under way between the program and the scripts, either way. While it is 0 the main stack has
    /// no frame, and its places count from its bottom.
    int callDepth = 0;
    /// The scripts' finalisers are running, and may no longer reach the program.
    bool closing = false;

    // Places in the registry.
    int support = 0;
    int errorHandler = 0;
    int recordBoxes = 0;  ///< A table of weak values, by slot.
    int views = 0;        ///< What a script sees of each library's metatable, by that table (guards.cpp).

    std::deque<ClassInfo> classes;
    std::unordered_map<std::type_index, const ClassInfo*> boundClasses;
    std::unordered_map<const std::type_info*, const ClassInfo*> nearestClasses;
    std::vector<std::unique_ptr<Member>> members;
    /// The first member of each name, role and class, which heads its overloads.
    std::unordered_map<std::string, Member*> membersByName;
    detail::FastCalls fast;

    /// By handle index. An object's value stays until another object takes over the index.
    std::vector<Pinned> trackedBoxes;
    std::vector<int> freeSlots;
    /// By slot: the registry place that pins a record's box, or 0. A box is pinned while the program
    /// holds the record too, so that pushing it is one look-up and scripts can use it as a weak key.
    std::vector<int> recordPins = {0};
    std::vector<Box*> pinnedBoxes;
    size_t nextPinToCheck = 0;
    size_t newPins = 0;

    // The collector runs in the middle of any call, so what it frees waits here for a quiet moment.
    std::vector<Ref<Counted>> droppedRecords;
    std::vector<int> droppedReferences;
    int liveReferences = 0;

    State::Loader loader;
    std::shared_ptr<MessageTypes> messageTypes;
};

/// Which state is open.
struct OpenMachine {
    OpenMachine();

    Machine* machine = nullptr;
    int lastSerial = 0;
};

inline Machine* Machine::Current() { return Service<OpenMachine>().machine; }

/// The script that builds the class tables.
extern const std::string_view kSupportScript;

/// Replaces the library functions that install finalisers or load chunks by ones that cannot end the program.
void GuardLibrary(Machine& machine);
/// After a failed load in text mode: makes the library's message for a compiled chunk say what happened.
void ExplainRefusal(lua_State* thread, std::string_view name);
/// Before a library function calls the scripts back: raises "stack overflow" when too little of the native stack is
/// left for it.
void CheckNativeStack(lua_State* thread);
/// After a native module has opened: hands the scripts views of the metatables that it named in the registry
/// and that index themselves, where a script would otherwise reach the table through any of its values.
void AdoptMetatables(lua_State* thread);

/// Calls a support function on what `pushArguments` pushes, and leaves one result.
template <class PushArguments>
void CallSupport(Machine& machine, const char* name, PushArguments pushArguments) {
    const Stack stack = machine.mainStack();
    detail::BeginCall(stack);
    machine.PushSupport(stack, name);
    const int function = stack.Top();
    detail::Unprotected(stack, [&] {
        pushArguments(stack);
        detail::FinishCall(stack, function, stack.Top() - function, 1);
    });
}

/// Counts the program's run inside a script as a call under way.
class NestedCall {
public:
    explicit NestedCall(Machine* machine) : machine_(machine) {
        if (machine_) ++machine_->callDepth;
    }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
    ~NestedCall() {
        if (machine_) --machine_->callDepth;
    }

private:
    Machine* machine_;
};

void PushErrorMessage(lua_State* thread, std::string_view name, const char* reason);
int RaiseError(lua_State* thread);

/// What `os.exit` raises to end the script, after it has asked the application to quit.
constexpr const char* kScriptQuits = "the script quits the program";
/// Throws the error that ended a call into the scripts: `Quitting` for the way out of `os.exit`.
[[noreturn]] void ThrowScriptError(const std::string& message);
/// Pushes its message unchanged, for a script that called the program to see.
void PushQuitting(lua_State* thread, const Quitting& quitting);

/// Runs `work`, which returns a number of results, as the body of a C function: what it throws
/// becomes a Lua error headed by `name`.
template <class Name, class Work>
int Protect(lua_State* thread, const Name& name, Work&& work) {
    try {
        // A script runs below, even where no call of the program's started it: a finaliser.
        const NestedCall nested(Machine::Current());
        return work();
    } catch (const Quitting& quitting) {
        // As it is, so that the next call of the program's that it reaches knows it too.
        PushQuitting(thread, quitting);
    } catch (const std::exception& error) {
        PushErrorMessage(thread, name, error.what());
    }
    // Raising inside the catch block would unwind through it and lose the message.
    return RaiseError(thread);
}

/// The same for a function of a native module.
inline int CallNative(lua_State* thread, std::string_view name, int (*function)(Stack)) {
    return Protect(thread, name, [&] {
        if (!Machine::Current()) throw Error("the script state is closing");
        return function({thread, *Machine::Current()});
    });
}

}  // namespace Lua
