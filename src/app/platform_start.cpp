/*
 * Starts the device services and reports the launch, the first run and a start from a push
 * notification, and later the quit. Start-up may call this again in one process, so flags in a
 * shared service hold the first-run and push events to one each, while `AppLaunch` goes out on
 * every call.
 */
#include "app/platform_start.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/device/analytics.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/notifications.h"
#include "engine/io/preferences.h"
#include "engine/scene/application.h"
#include "platform/analytics_events.h"
#include "platform/platform_base.h"

namespace {

/// The start-up routine runs again whenever the first scene is loaded; these outlast that.
struct LaunchReports {
    bool firstRunSend = false;
    bool startReasonSend = false;
};

void ReportFirstRun() {
    constexpr std::string_view kKey = "RunAfterDownload";
    // The exchange comes first, so later calls stop at the flag without reading the preference,
    // which carries the answer over to the next process.
    if (std::exchange(Service<LaunchReports>().firstRunSend, true) || Preferences::GetInt(kKey) != 0) return;
    Log::Info("======== FIRST RUN ===================");
    AnalyticsEvents::Send("FirstRun");
    Preferences::SetInt(kKey, 1);
    Guarded(Preferences::Save);
}

void ReportPushStart() {
    bool& sent = Service<LaunchReports>().startReasonSend;
    const std::string reason = Notifications::LaunchData();
    // The flag is set only after a send, so a start without "PUSH" in its data is looked at again
    // next time.
    if (sent || !Contains(reason, "PUSH")) return;
    Log::Info("App Start From Push Notification:{}", reason);
    AnalyticsEvents::Send("StartByPushNotifition", {{"startReason", reason}});
    sent = true;
}

}  // namespace

void StartPlatformServices() {
    CrashReporter::SetDebugMode(false);
    CrashReporter::Init(Settings::Text("crashReporterAppId"));
    Platform::Manager::Instance()->InitSDK();
    CrashReporter::EnableExceptionHandler();
    Analytics::CalibrateTime(Settings::Text("timeServer"));
    Analytics::EnableAutoTrack();

    ReportFirstRun();
    AnalyticsEvents::Send("AppLaunch");
    ReportPushStart();
}

void ReportQuit() {
    // Sent before the logout, while the account is still logged in.
    AnalyticsEvents::Send("AppQuit");
    Analytics::Logout();
}
