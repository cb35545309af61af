/*
 * Converts between a stored day's text and an instant, with the caller's zone deciding which day
 * it is.
 */
#include "app/followups/FollowUpDay.h"

#include <cstdio>

#include "core/base/CivilTime.h"
#include "core/model/FollowUpDetails.h"

namespace nolt::FollowUpDay {

std::optional<Timestamp> localDate(std::string_view dueDay, const TimeZone& zone) {
    const std::optional<FollowUpDetails::Day> day = FollowUpDetails::components(dueDay);
    if (!day) return std::nullopt;
    // Noon stays clear of clock changes near midnight, which could otherwise shift the result onto
    // a neighbouring day.
    return zone.instant(CivilTime{.year = day->year, .month = day->month, .day = day->day, .hour = 12});
}

std::string string(Timestamp time, const TimeZone& zone) {
    const CivilTime civil = zone.civilTime(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
    return text;
}

}  // namespace nolt::FollowUpDay
