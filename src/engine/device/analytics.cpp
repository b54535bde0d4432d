/*
 * Writes events as lines of JSON to a local file. Track merges the common properties, the account,
 * a running timer and the clock offset into one record, and AppendLine stores it. Automatic
 * tracking turns pausing, resuming and quitting into start and end events through SetForeground,
 * which acts on changes only. CalibrateTime asks the time server in a job and takes over the
 * offset in a later frame.
 */
#include "engine/device/analytics.h"

#include <filesystem>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/device/crash_reporter.h"
#include "engine/io/files.h"
#include "engine/io/jobs.h"
#include "engine/io/polling.h"
#include "engine/io/preferences.h"
#include "engine/io/time_server.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

constexpr std::string_view kInstalledKey = "analyticsInstalled";
// In bytes: 8 * 1048576 = 8388608.
constexpr uintmax_t kLongestFile = 8 << 20;

struct AnalyticsState {
    std::string account;
    Json common = Json::Members();
    std::unordered_map<std::string, double> timerStarts;
    double clockOffset = 0;
    bool autoTracking = false;
    bool inForeground = false;
};

AnalyticsState& State() { return Service<AnalyticsState>(); }

/// A full file takes the place of the one before it, so that the two never outgrow a bound.
void AppendLine(const Json& record) {
    const std::string path = App::WritablePath() + "/analytics.jsonl";
    std::error_code absent;
    // On an error file_size returns the largest value, which passes the comparison, so the error
    // code has to be tested as well.
    if (std::filesystem::file_size(path, absent) > kLongestFile && !absent)
        std::filesystem::rename(path, path + ".old");
    Files::Append(path, record.Dump() + "\n");
}

void TrackOwn(const std::string& event) {
    Guarded([&] { Analytics::Track(event, Json::Members()); });
}

void SetForeground(bool foreground) {
    // The poll below calls this again and again; a state that has not changed ends here.
    if (std::exchange(State().inForeground, foreground) == foreground) return;
    TrackOwn(foreground ? "app_start" : "app_end");
    // Started after each "app_start", so that "app_end" carries the length of that stay in the
    // foreground.
    if (foreground) Analytics::TimeEvent("app_end");
}

}  // namespace

void Analytics::Track(const std::string& event, const Json& properties) {
    AnalyticsState& state = State();
    Json all = state.common;
    for (const auto& [name, value] : properties.AsObject()) all.Set(name, value);

    Json record = Json::Members{{"event", event}, {"time", Time::UnixNow() + state.clockOffset}};
    if (const std::string id = Settings::Text("analyticsAppId"); !id.empty()) record.Set("appId", id);
    if (!state.account.empty()) record.Set("account", state.account);
    // Taking the timer out makes it count once. Started at 10.0 and tracked at 12.5, the event
    // gets a duration of 2.5; the clock offset plays no part.
    if (const auto timer = state.timerStarts.extract(event)) record.Set("duration", Time::RealNow() - timer.mapped());
    record.Set("properties", std::move(all));
    AppendLine(record);
}

void Analytics::Login(std::string account) { State().account = std::move(account); }

void Analytics::Logout() { State().account.clear(); }

void Analytics::TimeEvent(const std::string& event) { State().timerStarts[event] = Time::RealNow(); }

void Analytics::SetCommonProperties(const Json::Members& properties) {
    for (const auto& [name, value] : properties) State().common.Set(name, value);
}

void Analytics::EnableAutoTrack() {
    if (std::exchange(State().autoTracking, true)) return;
    // Has to be asked before the next line stores the key.
    if (!Preferences::Has(kInstalledKey)) TrackOwn("app_install");
    Preferences::SetInt(kInstalledKey, 1);
    // This is false until CrashReporter::Init has looked for a report, so Init has to come first.
    if (CrashReporter::LastRunCrashed()) TrackOwn("app_crash");
    SetForeground(true);
    App::On(Phase::Poll, [] { SetForeground(!App::IsPaused()); });
    App::paused().Add([] { SetForeground(false); });
    App::On(Phase::Quit, [] { SetForeground(false); });
}

void Analytics::CalibrateTime(const std::string& timeServer) {
    if (timeServer.empty()) return;
    // Shared by the job and the poll, so it outlives this call; it is read only once the job is
    // done.
    const auto offset = std::make_shared<double>();
    const Job job = Job::Start([offset, timeServer] { *offset = AskTimeServer(timeServer); });
    PollEachFrame([job, offset] {
        if (!job.IsDone()) return true;
        try {
            // Throws what the job threw, and the offset in use before then stays.
            job.RethrowError();
            State().clockOffset = *offset;
        } catch (const std::exception& error) {
            Log::Warning("the analytics clock is not calibrated: {}", error.what());
        }
        return false;
    });
}
