/*
 * Turns second stamps into dates by adding them to the default `DateTime`, the epoch.
 */
#include "core/util/date_util.h"

#include "engine/scene/clock.h"

namespace {

constexpr DateTime oriTime;
constexpr std::string_view kDatePattern = "yyyy-MM-dd";

}  // namespace

uint32_t Util::GetNowUtcSecond() { return static_cast<uint32_t>(static_cast<int64_t>(Time::UnixNow())); }

DateTime Util::UtcToDateTime(uint32_t second, bool local) {
    const DateTime now = Time::UtcNow();
    // Two hours ahead of universal time adds 7200, even if `second` falls in a season with another
    // offset.
    return oriTime.AddSeconds(second + (local ? now.ToLocal().SecondsSince(now) : 0));
}

std::string Util::FormatToDate(int stamp) { return oriTime.AddSeconds(stamp).Format(kDatePattern); }

std::string Util::FormatToDataTime(int stamp) { return oriTime.ToLocal().AddSeconds(stamp).Format(kDatePattern); }
