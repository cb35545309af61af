#include "core/text/Iso8601.h"

#include <fmt/format.h>

#include <cstdlib>

namespace nolt::Iso8601 {

std::optional<std::string> zoned(double unixSeconds, const TimeZone& zone) {
    const int offset = zone.utcOffsetSeconds(unixSeconds);
    const CivilTime local = zone.civilTime(unixSeconds);
    if (offset == 0) {
        return local.iso8601DateTime("Z");
    }
    const int minutes = std::abs(offset) / 60;
    return local.iso8601DateTime(fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60));
}

std::optional<std::string> day(double unixSeconds, const TimeZone& zone) {
    return zone.civilTime(unixSeconds).iso8601Date();
}

}  // namespace nolt::Iso8601
