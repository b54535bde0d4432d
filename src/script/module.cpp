#include "script/module.h"

#include "script/markers.h"

void RegisterScriptKinds() { RegisterKinds<LuaView, LuaDebugHotfix, NetworkTest>(); }
