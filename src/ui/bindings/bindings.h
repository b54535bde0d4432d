/*
 * Declares the functions that register the game's UI with Lua, one for each area.
 */
#pragma once

#include "engine/lua/binding.h"

void BindDamageNumbers(Lua::State& lua);
void BindViews(Lua::State& lua);
void BindOverlays(Lua::State& lua);
void BindWidgetHelpers(Lua::State& lua);
