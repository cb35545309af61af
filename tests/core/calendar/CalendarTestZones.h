// Zones and instants shared by the calendar response tests.
#pragma once

#include "core/base/Timestamp.h"
#include "core/text/TimeZone.h"

#include <string_view>

namespace nolt::test {

inline const TimeZone& zoneNamed(std::string_view name) {
    static const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    static const TimeZone newYork = *TimeZone::named("America/New_York");
    static const TimeZone losAngeles = *TimeZone::named("America/Los_Angeles");
    if (name == "Europe/Berlin") {
        return berlin;
    }
    return name == "America/New_York" ? newYork : losAngeles;
}

// An instant written in UTC ("2024-05-06T07:00:00Z").
inline Timestamp utc(std::string_view text) {
    return *Timestamp::fromISO8601(text, Timestamp::FractionalSeconds::allowed);
}

}  // namespace nolt::test
