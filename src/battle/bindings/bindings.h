/*
 * Splits the battle's Lua bindings by subject, into functions that take the Lua state to register
 * with.
 */
#pragma once

#include "core/bindings/bindings.h"

void BindSkills(Lua::State& lua);
void BindBattleData(Lua::State& lua);
/// The rows that roles hand out.
void BindTableRows(Lua::State& lua);
void BindRoles(Lua::State& lua);
void BindProjectiles(Lua::State& lua);
void BindRules(Lua::State& lua);
void BindStage(Lua::State& lua);
void BindStagePieces(Lua::State& lua);
