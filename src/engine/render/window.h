#pragma once

#include <string>

#include "engine/base/math.h"

/// The one window, and the graphics context that comes with it. Until one is opened nothing is drawn,
/// and neither SDL nor OpenGL is touched. The window follows its own size; every SDL event is left in
/// the queue for engine/input, which polls it while `IsOpen`.
namespace Window {

/// Opens a window of the screen's proportions, fitted to the display, and draws each frame into it.
/// Throws, in one line, when there are no usable graphics.
void Open(const std::string& title);
/// Makes a context without a window or a display, in which only screenshots are drawn. Throws likewise.
void OpenOffscreen();

/// Whether either of the above has succeeded.
bool HasContext();
/// Whether there is a window that can be seen.
bool IsOpen();
/// From the position in an SDL mouse event to screen pixels from the bottom left.
Vec2 ToScreenPoint(Vec2 windowPoint);

}  // namespace Window
