#pragma once

#include "engine/base/callback.h"
#include "resources/web/down_item.h"

/// Runs downloads in batches, `downMaxNum` at a time and the last of the list first.
namespace Web::Manager {

/// Starts failed items again until all are `Ok`, which gives true, or until the batch's byte count has not grown
/// for `timeout` milliseconds, or an item has found its disk full. `repeatCount` ends nothing. `progressChange` may be
/// none. A batch clears its own items however it ends, and leaves other batches alone.
RoutineOf<bool> Down(DownList list, Callback<void(float)> progressChange, int repeatCount, int timeout);
RoutineOf<bool> Down(Ref<DownItem> item, Callback<void(float)> progressChange, int repeatCount, int timeout);

/// Stops the batch that was started last. It ends at its next poll.
void Clear();

}  // namespace Web::Manager
