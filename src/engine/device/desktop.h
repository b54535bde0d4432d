#pragma once

#include <string>

/// The system's clipboard. Without a window there is none, and the text is kept in memory.
namespace Clipboard {

void SetText(const std::string& text);
std::string Text();

}  // namespace Clipboard

/// Hands an address to the program that the setting `addressOpener` names, "xdg-open" by default, as
/// its one argument. It does not wait; a failure is a warning in the log.
void OpenAddress(const std::string& address);
