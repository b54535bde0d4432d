#pragma once

#include <string>

/// Leaves reports in the folder "crashes" of the writable folder. Nothing is sent anywhere.
namespace CrashReporter {

/// In debug mode the reporter tells the log what it does.
void SetDebugMode(bool debug);
/// From now on a fatal signal leaves "crash.txt", with a stack trace, and then takes its course.
/// The next run files that report under the time of the crash.
void Init(const std::string& appId);
/// From now on the errors that end a routine or a frame call are noted in "exceptions.txt", which
/// holds those of the last run that had any.
void EnableExceptionHandler();
/// Whether `Init` found a fresh report.
bool LastRunCrashed();

}  // namespace CrashReporter
