#include "engine/base/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/base/error.h"
#include "engine/base/text.h"

namespace {

constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

std::chrono::sys_days DayOf(int64_t midnightTicks) {
    return std::chrono::sys_days(std::chrono::days(midnightTicks / kTicksPerDay));
}

double LocalOffsetAt(DateTime universal) {
    const auto moment = static_cast<time_t>(universal.SecondsSince(DateTime()));
    tm local{};
    tzset();
    return localtime_r(&moment, &local) ? static_cast<double>(local.tm_gmtoff) : 0;
}

}  // namespace

DateTime DateTime::AddSeconds(double seconds) const {
    constexpr double kYear1 = -62135596800.0;
    constexpr double kYear10000 = 253402300800.0;
    const double result = SecondsSince(DateTime()) + seconds;
    if (!(result >= kYear1 && result < kYear10000)) throw Error("the date is outside the calendar");
    const double whole = std::floor(seconds);
    return DateTime(ticks_ + static_cast<int64_t>(whole) * kTicksPerSecond +
                    std::llround((seconds - whole) * kTicksPerSecond));
}

double DateTime::SecondsSince(DateTime earlier) const {
    const auto [seconds, ticks] = std::lldiv(ticks_ - earlier.ticks_, kTicksPerSecond);
    return static_cast<double>(seconds) + static_cast<double>(ticks) / kTicksPerSecond;
}

int64_t DateTime::TicksOfDay() const { return (ticks_ % kTicksPerDay + kTicksPerDay) % kTicksPerDay; }

DateTime DateTime::Midnight() const { return DateTime(ticks_ - TicksOfDay()); }

DateTime DateTime::ToLocal() const { return AddSeconds(LocalOffsetAt(*this)); }

DateTime DateTime::ToUniversal() const { return AddSeconds(-LocalOffsetAt(AddSeconds(-LocalOffsetAt(*this)))); }

int64_t DateTime::FileTime() const { return ticks_ + 11644473600 * kTicksPerSecond; }

int DateTime::year() const { return int(std::chrono::year_month_day(DayOf(Midnight().ticks_)).year()); }

int DateTime::month() const { return int(unsigned(std::chrono::year_month_day(DayOf(Midnight().ticks_)).month())); }

int DateTime::day() const { return int(unsigned(std::chrono::year_month_day(DayOf(Midnight().ticks_)).day())); }

int DateTime::hour() const { return int(TicksOfDay() / kTicksPerSecond / 3600); }

int DateTime::minute() const { return int(TicksOfDay() / kTicksPerSecond / 60 % 60); }

int DateTime::second() const { return int(TicksOfDay() / kTicksPerSecond % 60); }

int DateTime::dayOfWeek() const { return int(std::chrono::weekday(DayOf(Midnight().ticks_)).c_encoding()); }

std::string DateTime::Format(std::string_view pattern) const {
    const std::pair<std::string_view, int> parts[] = {
        {"yyyy", year()},
        {"MM", month()},
        {"dd", day()},
        {"HH", hour()},
        {"mm", minute()},
        {"ss", second()},
        {"fff", int(TicksOfDay() % kTicksPerSecond / 10000)},
    };
    std::string text(pattern);
    for (const auto& [mark, value] : parts) text = ReplaceAll(text, mark, fmt::format("{:0{}}", value, mark.size()));
    return text;
}
