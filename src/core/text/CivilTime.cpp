/*
 * Converts between instants, counted in milliseconds since 1970, and calendar fields in UTC. An
 * instant is split into a day number and a time within that day; std::chrono does the calendar
 * arithmetic on the day, and plain division does the rest. The way back adds the same parts up.
 */
#include "core/text/CivilTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace nolt {

namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;
constexpr double kMillisecondLimit = 1e15;

// Builds the date without checking it; isValid asks ok() about the result.
std::chrono::year_month_day dateOf(const CivilTime& time) {
    return std::chrono::year{time.year} / std::chrono::month{static_cast<unsigned>(time.month)} /
           std::chrono::day{static_cast<unsigned>(time.day)};
}

}  // namespace

bool CivilTime::isValid() const {
    // The range tests come before dateOf, so a negative month or day is rejected before its cast
    // to unsigned. ok() then catches days such as 30 February.
    return year >= -30000 && year <= 30000 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           dateOf(*this).ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59 && millisecond >= 0 && millisecond <= 999;
}

int64_t unixMilliseconds(double unixSeconds) {
    // NaN would pass through clamp, and converting it to an integer is undefined.
    if (std::isnan(unixSeconds)) {
        return 0;
    }
    // Infinities are clamped here as well, so the cast below stays within int64_t.
    const double milliseconds = std::clamp(unixSeconds * 1000.0, -kMillisecondLimit, kMillisecondLimit);
    double whole = std::floor(milliseconds);
    // 0.0419995 s is 41.9995 ms: floor gives 41, the remainder 0.9995 exceeds 0.999, and the
    // result is 42. 0.0419 s stays at 41, and -0.0005 s becomes -1.
    if (milliseconds - whole > 1.0 - 1e-3) {
        whole += 1.0;
    }
    return static_cast<int64_t>(whole);
}

CivilTime civilTimeInUTC(int64_t unixMilliseconds) {
    int64_t days = unixMilliseconds / kMillisecondsPerDay;
    int64_t rest = unixMilliseconds % kMillisecondsPerDay;
    // Division truncates toward zero, so instants before 1970 need the day moved back. For -1 ms,
    // day 0 and rest -1 become day -1 and 86,399,999: 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    const int millisecondOfDay = static_cast<int>(rest);
    return CivilTime{
        .year = static_cast<int>(date.year()),
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = millisecondOfDay / 3'600'000,
        .minute = millisecondOfDay / 60'000 % 60,
        .second = millisecondOfDay / 1000 % 60,
        .millisecond = millisecondOfDay % 1000,
    };
}

int64_t unixMillisecondsInUTC(const CivilTime& time) {
    const int64_t days = std::chrono::sys_days{dateOf(time)}.time_since_epoch().count();
    // The LL factors make the sum 64-bit.
    return days * kMillisecondsPerDay + time.hour * 3'600'000LL + time.minute * 60'000LL + time.second * 1000LL +
           time.millisecond;
}

}  // namespace nolt
