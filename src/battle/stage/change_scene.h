#pragma once

namespace Util {

/// Ends the battle now, and loads the scene of that build index at the end of the frame, which ends the
/// script host too. An unknown index throws and changes nothing.
void ChangeScene(int index);

}  // namespace Util
