#pragma once

#include <string_view>

#include "engine/base/math.h"

/// Buttons and labels over everything else, which need no canvas and no dispatcher. Each is shown in
/// the frames in whose updates it is asked for. Areas are in screen pixels from the top left.
namespace DebugGui {

/// True in the frame in which a press that began on it is released on it.
bool Button(const Rect& area, std::string_view label);
/// White, from the top left of the area. Colour tags are obeyed.
void Label(const Rect& area, std::string_view text, int fontSize);

/// Whether the last frame showed a button at a screen point (from the bottom left). Widgets beneath one are not hit.
bool HasButtonAt(Vec2 screenPoint);

}  // namespace DebugGui
