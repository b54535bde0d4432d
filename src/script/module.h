#pragma once

namespace Lua {
class State;
}

void RegisterScriptKinds();
