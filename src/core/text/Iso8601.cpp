/*
 * Asks the zone for the civil time of an instant and formats it, adding the offset as a suffix for
 * date-times.
 */
#include "core/text/Iso8601.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace nolt::Iso8601 {

std::optional<std::string> zoned(Timestamp time, const TimeZone& zone) {
    if (!std::isfinite(time.secondsSinceReferenceDate())) {
        return std::nullopt;
    }
    const int offset = zone.utcOffsetSeconds(time);
    const CivilTime local = zone.civilTime(time);
    if (offset == 0) {
        return local.iso8601DateTime("Z");
    }
    // The sign is written separately, so the split works on the absolute value: -12600 seconds
    // become 210 minutes and "-03:30".
    const int minutes = std::abs(offset) / 60;
    return local.iso8601DateTime(fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60));
}

std::optional<std::string> day(Timestamp time, const TimeZone& zone) {
    if (!std::isfinite(time.secondsSinceReferenceDate())) {
        return std::nullopt;
    }
    return zone.civilTime(time).iso8601Date();
}

}  // namespace nolt::Iso8601
