#pragma once

#include "engine/lua/binding.h"
#include "script/script_object_base.h"

/// Binds a data asset under its own name, and its instance as "ScriptObjectBase_<name>.Instance".
template <class T>
Lua::ClassBinder<T> BindScriptObject(Lua::State& lua) {
    const std::string& name = KindOf<T>().name;
    lua.Namespace("ScriptObjectBase_" + name).StaticGetter("Instance", &T::Instance);
    return lua.Class<T, ScriptBase>(name).StaticGetter("Instance", &T::Instance);
}
