#pragma once

/// What `Util::ClearAllPool` does. An error leaves the later steps undone.
void GlobalReset();
