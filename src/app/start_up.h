#pragma once

#include "core/game_main.h"

/// From the end of the first frame to the update view, which carries the start-up on.
Routine StartUp(Handle<GameMain> main);
