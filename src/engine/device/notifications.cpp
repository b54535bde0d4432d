/*
 * Keeps the pending notifications as one JSON array in memory and writes all of it to the file at
 * each `Schedule`. `Init` has to drop both the array and the file, or the next `Schedule` would
 * bring cancelled entries back.
 */
#include "engine/device/notifications.h"

#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

std::string SchedulePath() { return App::WritablePath() + "/notifications.json"; }

/// Every run gains focus, which cancels what earlier runs left, so the file is never read back.
struct Pending {
    Json schedule;
};

}  // namespace

void Notifications::Init() {
    Service<Pending>().schedule = {};
    Files::Delete(SchedulePath());
}

void Notifications::Schedule(const LocalNotification& notification) {
    Json& schedule = Service<Pending>().schedule;
    // `due` is a point in time, in Unix seconds: a delay of 60 asked for at 1000 gives 1060.
    schedule.Append(Json::Members{
        {"title", notification.title},
        {"text", notification.text},
        {"due", static_cast<int64_t>(Time::UnixNow()) + notification.delaySeconds},
        {"smallIcon", notification.smallIcon},
        {"largeIcon", notification.largeIcon},
        {"customData", notification.customData},
    });
    Files::Replace(SchedulePath(), schedule.Dump(true));
}

std::string Notifications::LaunchData() { return Settings::Text("launchNotification"); }
