#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

/// A calendar date and a time of day from the year 1 to 9999, to 100 ns. It names no time zone.
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    /// 1970-01-01 00:00:00.
    DateTime() = default;

    /// Throws when the result is outside the calendar.
    DateTime AddSeconds(double seconds) const;
    double SecondsSince(DateTime earlier) const;
    /// The same day at 00:00:00.
    DateTime Midnight() const;
    /// Takes this as universal time, and gives the device's time at that moment.
    DateTime ToLocal() const;
    /// Takes this as the device's time.
    DateTime ToUniversal() const;
    /// 100 ns units since 1601-01-01.
    int64_t FileTime() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    /// 0 for Sunday.
    int dayOfWeek() const;

    /// Replaces "yyyy", "MM", "dd", "HH", "mm", "ss" and "fff" in `pattern`.
    std::string Format(std::string_view pattern) const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(int64_t ticks) : ticks_(ticks) {}

    int64_t TicksOfDay() const;

    int64_t ticks_ = 0;
};
