#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/event.h"
#include "engine/lua/convert.h"

namespace Lua {

class Member;
class Binder;
template <class T>
class ClassBinder;

/// A LuaJIT virtual machine with the standard libraries. One is open at a time. Closing it ends every
/// script reference and script callback; it must not happen under a script call.
class State {
public:
    /// The answer to a `require`: the source, or why there is none.
    struct Module {
        std::optional<std::string> source;
        std::string fileName;
        std::string explanation;
    };
    using Loader = Callback<Module(const std::string& moduleName)>;
    using Opener = int (*)(lua_State*);
    /// Hears where `Interrupt` stopped a script: its file and line.
    using Stopped = void (*)(const char* place);

    State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    // Running scripts. An error is thrown with its file, line and traceback.

    /// Compiles source text; compiled chunks are refused, because the machine does not verify them.
    Function Load(std::string_view source, std::string_view fileName);
    template <class Result = void>
    Result Run(std::string_view source, std::string_view fileName = "script") {
        return Load(source, fileName).Call<Result>();
    }
    Lua::Value Require(std::string_view moduleName);
    Table globals() const;
    /// The global table at a dotted path. None, with a warning, when there is no such table.
    Table GetTable(std::string_view path) const;
    /// The function at a dotted path, or none.
    Function GetFunction(std::string_view path) const;

    /// The compiler's message for a source that does not compile. It needs no open state.
    static std::optional<std::string> CheckSyntax(std::string_view source, std::string_view fileName);

    /// For a signal handler on the thread that runs the scripts: stops the script that is running at its next
    /// interpreted instruction of its own, with an error that names its place, which `stopped` hears first.
    /// Compiled code and finalisers run on until they return to interpreted code, and a script that catches the
    /// error goes on. False, doing nothing, while no script runs. With null, it withdraws a stop still to come.
    static bool Interrupt(Stopped stopped) noexcept;

    // Modules.

    /// From now on `require` asks `loader` for whatever is not preloaded, and searches no folder itself.
    /// Returns the search-path templates that it had.
    std::vector<std::string> SetLoader(Loader loader);
    /// Opens a native module now, so that `require(name)` gives it.
    void Open(std::string_view name, Opener opener);
    /// Opens it when it is first required.
    void Preload(std::string_view name, Opener opener);

    // Memory.

    void CollectStep();
    /// Also drops the compiled code, which would otherwise keep what it was specialised on.
    void CollectAll();
    /// How many script values the program holds.
    int referenceCount() const;
    /// How many calls of bound members took the direct road from the scripts (fast_call.h).
    uint64_t directCallCount() const;

    // Offering the program to the scripts; these need binding.h. A name may be dotted, and a class or
    // namespace may be opened again, from any floor, to add members.

    /// A class of tracked or counted objects. `Base` has been bound before.
    template <class T, class Base = void>
    ClassBinder<T> Class(std::string_view name);
    /// A small plain struct that is copied each time it crosses.
    template <class T>
    ClassBinder<T> ValueType(std::string_view name);
    /// A table of functions and variables; the empty name is the global table.
    Binder Namespace(std::string_view name);
    template <NamedEnum E>
    void Enum(std::string_view name) {
        DefineEnum(name, EnumNames(E{}));
    }

    /// Everything that has been bound, in that order.
    std::vector<const Member*> members() const;
    std::vector<const ClassInfo*> classes() const;

private:
    void DefineEnum(std::string_view name, std::span<const EnumName> values);

    std::unique_ptr<Machine> machine_;
};

/// The scripts' own frame events.
struct FrameEvents {
    /// The frame's scaled and unscaled length.
    Event<float, float> update;
    Event<> lateUpdate;
    /// The step's length.
    Event<float> fixedUpdate;
};

}  // namespace Lua
