/*
 * Builds the JSON text of an analytics event from a fixed catalogue and passes it to the platform
 * object. `Compose` walks the event's key list in order, taking each value from the sender or,
 * failing that, from `KnownValue`. An unknown event or a key without a value throws before the
 * platform is called. `AttachVersions` uses the same `KnownValue`, but hands its results to the
 * engine's analytics as common properties.
 */
#include "platform/analytics_events.h"

#include <algorithm>

#include "core/app_const.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/device/analytics.h"
#include "engine/device/device.h"
#include "engine/scene/application.h"
#include "platform/platform_base.h"
#include "platform/platform_util.h"

namespace {

/// Where "ChannelId" comes from: the start-up record, or the package identifier.
enum class Channel { Record, Package };

// One row of the catalogue. Key names are matched exactly, case included: "Count" and "count" are
// different keys, and a sender must use the spelling of its row.
struct Entry {
    std::string_view event;
    /// With the separators that the text has between its pairs.
    std::string_view keys;
    // Rows that leave this out read `AppConst::ChannelID`; it has no effect on a row without
    // "ChannelId".
    Channel channel = Channel::Record;
};

// A key that `KnownValue` does not know, such as "url" or "startReason", has to come from the
// sender. To add an event, add a row here; a new key that the device or build can supply also
// needs a branch in `KnownValue`.
constexpr Entry kCatalogue[] = {
    {"FirstRun", "deviceModel, deviceName, deviceId, deviceOS,ChannelId, packageName", Channel::Package},
    {"AppLaunch", "ChannelId, deviceId, packageName", Channel::Package},
    {"StartByPushNotifition", "startReason,ChannelId, deviceId", Channel::Package},
    {"StartUnzipRes", "ChannelId, deviceId", Channel::Package},
    {"checkVersion", "ChannelId, packageName, deviceId"},
    {"checkVersionURL", "ChannelId, url, deviceId"},
    {"checkVersionURLResult", "ChannelId, url, code, deviceId"},
    {"checkVersionURLOK", "ChannelId, url, deviceId"},
    {"checkVersionURLParseError", "ChannelId, url, deviceId"},
    {"checkVersionURLError", "ChannelId, url, error, deviceId"},
    {"checkVersionSuccess", "ChannelId, Times, deviceId"},
    {"checkVersionFail", "code, ChannelId, deviceId"},
    {"checkVersionEmpty", "ChannelId, deviceId"},
    {"goShopShow", "ChannelId, deviceId"},
    {"goShop", "ChannelId, deviceId"},
    {"goShopUrl", "ChannelId, deviceId"},
    {"showUpdateApk", "ChannelId"},
    {"updateApk", "ChannelId"},
    {"updateApkSuccess", "ChannelId"},
    {"updateApkFail", "ChannelId"},
    {"checkMd5Failed", "mainVersion, subVersion, deviceId"},
    {"checkMd5Success", "mainVersion, subVersion, deviceId"},
    {"ShowDownAssetsMB", "mainVersion, subVersion, deviceId, requiresize, Count"},
    {"startDownAssets", "mainVersion, subVersion, deviceId, URL, Count"},
    {"DownAssetsSuccess", "mainVersion, subVersion, deviceId"},
    {"DownAssetsFailed", "mainVersion, subVersion, count, deviceId"},
    {"DownChapterPackage", "mainVersion, subVersion, ChannelId, deviceId, chapter, Count"},
    {"DownPackage", "mainVersion, subVersion, ChannelId, deviceId, type, Count"},
    {"AppQuit", "ChannelId, deviceId"},
};

// `channel` matters only for "ChannelId". With `Channel::Package`, a package name that is not in
// the table gives an empty text, and the event is still composed.
std::string KnownValue(std::string_view key, Channel channel = Channel::Record) {
    if (key == "ChannelId") {
        return channel == Channel::Package ? Util::GetChannelIDByPackageName() : Service<AppConst>().ChannelID;
    }
    if (key == "deviceId") return Util::GetDeviceID4TA();
    if (key == "deviceModel") return Device::Model();
    if (key == "deviceName") return Device::Name();
    if (key == "deviceOS") return Device::OperatingSystem();
    if (key == "packageName") return Settings::Text("packageName");
    if (key == "mainVersion") return AppConst::version();
    if (key == "subVersion") return Service<AppConst>().subVersion;
    throw Error("the event needs a value for \"{}\"", key);
}

}  // namespace

// Values given under keys that the row does not list are ignored, and when a key is given twice
// the first one counts.
std::string AnalyticsEvents::Compose(std::string_view event, const Values& values) {
    const Entry* entry = std::ranges::find(kCatalogue, event, &Entry::event);
    if (entry == std::end(kCatalogue)) throw Error("there is no analytics event \"{}\"", event);

    std::string pairs;
    // The text before each key decides its separator. "startReason,ChannelId, deviceId" splits
    // into "startReason", "ChannelId" and " deviceId", so the second pair follows a bare comma and
    // the third a comma and a space.
    for (const std::string_view piece : Split(entry->keys, ',')) {
        const std::string_view key = Trim(piece);
        const auto given = std::ranges::find(values, key, &Values::value_type::first);
        const std::string value = given != values.end() ? given->second : KnownValue(key, entry->channel);
        if (!pairs.empty()) pairs += piece.starts_with(' ') ? ", " : ",";
        // Each value is written as a JSON string, numbers too: a code of 404 becomes "code":"404".
        // Only the value is escaped, so keys in the catalogue must need no escaping.
        pairs += fmt::format(R"("{}":"{}")", key, Json::Escape(value));
    }
    return "{" + pairs + "}";
}

void AnalyticsEvents::Send(std::string_view event, const Values& values) {
    // `Compose` runs first and may throw, although `SendEvent` itself never does.
    Platform::Manager::Instance()->SendEvent(std::string(event), Compose(event, values));
}

void AnalyticsEvents::AttachVersions() {
    // The values are read at this moment. After a change of `subVersion`, the common properties
    // keep the old one until this is called again.
    for (const char* key : {"mainVersion", "subVersion", "deviceId"}) {
        Analytics::SetCommonProperties({{key, KnownValue(key)}});
    }
}
