#pragma once

#include "engine/base/callback.h"

/// Calls `step` in the polling phase of every frame, from the next such phase on, until it returns
/// false or throws, or the application ends. This is how finished I/O comes back to the main thread.
void PollEachFrame(Callback<bool()> step);
