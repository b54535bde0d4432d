#pragma once

#include "app/options.h"

/// Plays the game until it quits, and gives the exit status. Throws when it cannot begin.
int Run(const Options& options);
