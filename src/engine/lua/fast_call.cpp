/*
 * Settles on the Lua stack what a direct call left in `machine.fast`: a result still to be pushed,
 * or an error to raise.
 */
#include "engine/lua/fast_call.h"

#include <lua.hpp>

#include "engine/lua/machine.h"

namespace Lua {

void Machine::RefuseScripts() {
    // The flag is set before the throw, so it remains even if the error is caught on the way out.
    fast.reachedScripts = true;
    throw Error("a member that the scripts call directly cannot call them back");
}

int Machine::TakeFastResult(lua_State* thread) {
    auto& machine = *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(1)));
    const Stack stack(thread, machine);
    // Both slots are emptied before anything is pushed, so a push that fails leaves no stale
    // result for the next call.
    const Ref<Counted> record = std::exchange(machine.fast.pendingRecord, nullptr);
    const HandleId object = std::exchange(machine.fast.pendingObject, {});
    return Protect(thread, "a result", [&] {
        if (record) {
            stack.PushCounted(record.Get());
        } else {
            stack.PushTracked(object);
        }
        return 1;
    });
}

int Machine::RaiseFastError(lua_State* thread) {
    auto& machine = *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(1)));
    const auto& member = *static_cast<const Member*>(lua_touserdata(thread, 1));
    PushErrorMessage(thread, member.fullName, std::exchange(machine.fast.error, {}).c_str());
    return RaiseError(thread);
}

}  // namespace Lua
