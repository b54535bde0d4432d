/*
 * Declares `BindNet`; the forward declaration spares includers the `Lua::State` definition.
 */
#pragma once

namespace Lua {
class State;
}

void BindNet(Lua::State& lua);
