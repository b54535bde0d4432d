#pragma once

/// Starts the crash reporter, the phone's SDK and analytics, and reports the launch.
void StartPlatformServices();
/// Reports the quit, and logs the account out of analytics.
void ReportQuit();
