#pragma once

/// What the rest of this folder needs of the window, or of the context that stands in for it.
namespace Surface {

/// Whether there is a context to draw with.
bool Exists();
/// Shows what has been drawn.
void Present();

}  // namespace Surface
