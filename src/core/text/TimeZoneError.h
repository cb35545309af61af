// A time-zone identifier that ICU does not know. A plain value for any thread.
#pragma once

#include <string>

namespace nolt {

struct TimeZoneError {
    std::string identifier;

    // "The time zone “Mars/Olympus” is not known."
    std::string message() const;

    bool operator==(const TimeZoneError&) const = default;
};

}  // namespace nolt
