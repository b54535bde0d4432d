#pragma once

/// Takes what has happened to the window since the last call: pointers and keys go to `Input`; focus,
/// minimising and closing go to `App`. Call it between frames. Without a window it does nothing.
void PumpWindowEvents();
