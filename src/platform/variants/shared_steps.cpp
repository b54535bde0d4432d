#include "platform/variants/shared_steps.h"

#include <array>
#include <cstdlib>

#include "engine/base/logging_failure.h"
#include "engine/base/text.h"
#include "engine/device/analytics.h"
#include "engine/io/crypto.h"
#include "engine/io/preferences.h"

namespace Platform {

namespace {

/// 36 lower-case characters with dashes.
std::string NewGuid() {
    std::array<uint8_t, 16> bytes;
    FillWithStrongRandom(bytes);
    bytes[6] = 0x40 | (bytes[6] & 0x0F);
    bytes[8] = 0x80 | (bytes[8] & 0x3F);
    std::string text = ToHex(bytes);
    for (const size_t dash : {8, 13, 18, 23}) text.insert(dash, "-");
    return text;
}

bool IsUsableId(std::string_view id) { return Utf16Length(id) > 4; }

/// Saves at once, so that a run that is killed does not come back as another device.
void StoreId(std::string_view key, std::string_view id) {
    Preferences::SetText(key, id);
    Guarded(Preferences::Save);
}

}  // namespace

std::string PhoneDeviceId(JavaTarget source, std::string_view method) {
    std::string id;
    const bool given = LoggingFailure("GetUID:", [&] {
        id = TextOf(source.Call(method));
        if (!IsUsableId(id)) throw Error("没有uuid");
    });
    if (given) return id;

    const auto stored = [] { return ReplaceAll(Preferences::GetText("_uid_"), "-", ""); };
    if (!IsUsableId(stored())) StoreId("_uid_", NewGuid());
    return stored();
}

std::string DesktopDeviceId() {
    if (Preferences::GetText("_uid").empty()) {
        const auto hash = static_cast<int32_t>(std::hash<std::string>()(NewGuid()));
        StoreId("_uid", std::to_string(std::abs(int64_t{hash})));
    }
    return Preferences::GetText("_uid");
}

void TrackEvent(const std::string& key, const std::string& args) {
    LoggingFailure("Analytics:", [&] { Analytics::Track(key, Json::Parse(args)); });
}

}  // namespace Platform
