#pragma once

#include <cstdint>
#include <string>

#include "engine/base/date_time.h"

// A time stamp is whole seconds since 1970-01-01 00:00:00 universal time.
namespace Util {

uint32_t GetNowUtcSecond();
/// With `local`, moved by the device's present offset from universal time.
DateTime UtcToDateTime(uint32_t second, bool local);
inline DateTime GetZeroHourTime(DateTime date) { return date.Midnight(); }
/// The universal date, as "yyyy-MM-dd".
std::string FormatToDate(int stamp);
/// The local date, by the offset that the device's time zone had in 1970.
std::string FormatToDataTime(int stamp);

}  // namespace Util
