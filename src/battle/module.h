/*
 * Declares the two entry points through which the battle's types and Lua bindings are registered.
 */
#pragma once

namespace Lua {
class State;
}

void RegisterBattleKinds();
void BindBattle(Lua::State& lua);
