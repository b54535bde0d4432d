#pragma once

#include <string>

struct LocalNotification {
    std::string title;
    std::string text;
    int delaySeconds = 0;
    std::string smallIcon;
    std::string largeIcon;
    /// What `LaunchData` gives when the application is opened from this notification.
    std::string customData;
};

/// Local notifications, kept as a schedule in "notifications.json" of the writable folder. A desktop shows none of
/// them.
namespace Notifications {

/// Starts afresh: whatever is pending is cancelled.
void Init();
void Schedule(const LocalNotification& notification);
/// The data of the notification that opened the application, or the empty text: the setting `launchNotification`.
std::string LaunchData();

}  // namespace Notifications
