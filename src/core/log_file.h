#pragma once

#include <string>
#include <string_view>

#include "engine/base/log.h"

// The plain log file that testers send in: one line for each message of the main thread.
namespace Util {

/// The file stops growing here, with a line that says so, so that a script that fails at every frame cannot fill
/// the device's storage; standard output goes on.
constexpr size_t kLogFileCap = size_t{4} << 20;

bool IsWin();
std::string LogPath();

/// Switching it on deletes the old file. Asking for the present state does nothing.
void WriteLogToFile(bool open);
/// Takes one message. A burst is written in one go, 500 ms after its first message, or at quit. An error with the
/// same text as the one before it is counted, and the count written with the burst.
void WriteLog(std::string_view condition, std::string_view statckTrace, LogType type);
/// Chooses what the logger lets through; with `openError` false, nothing.
void LogSwitch(bool openNormal, bool openWarning, bool openError);

/// For a watchdog thread, while the main thread may be stuck: writes what the file has not been given yet, and
/// then `lastLine`, which the cap leaves in. Does nothing while the file is off, or when it stays busy for a second.
void WriteLogNow(std::string_view lastLine);

}  // namespace Util
