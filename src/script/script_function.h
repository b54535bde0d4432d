#pragma once

#include <string_view>

#include "engine/lua/convert.h"

/// The open script state's global table at a dotted path. Throws when there is no such table, or no script host.
Lua::Table ScriptTable(std::string_view path);

/// A function of a global script table that is called often: it is looked up once and kept, and
/// again whenever the kept one is missing or its state has been closed.
class ScriptFunction {
public:
    /// Both names are literals.
    ScriptFunction(std::string_view table, std::string_view name) : table_(table), name_(name) {}

    /// None when the table has no such function. Throws as `ScriptTable` does.
    const Lua::Function& Find() {
        if (!kept_) kept_ = ScriptTable(table_).GetFunction(name_);
        return kept_;
    }

    /// Also throws when the function is missing, and for an error in the script.
    template <class Result = void, class... Args>
    Result Call(const Args&... args) {
        if (!Find()) throw Error("the scripts have no function \"{}.{}\"", table_, name_);
        return kept_.Call<Result>(args...);
    }

private:
    std::string_view table_;
    std::string_view name_;
    Lua::Function kept_;
};
