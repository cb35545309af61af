// A date and time of day on the proleptic Gregorian calendar with no zone of its own: what a
// clock on the wall shows somewhere. TimeZone turns instants into civil times and back.
// A plain value for any thread.
#pragma once

#include <cstdint>

namespace nolt {

struct CivilTime {
    int year = 1970;
    int month = 1;  // 1...12
    int day = 1;    // 1...31
    int hour = 0;   // 0...23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // True when every field is in range, the day exists in its month (leap years counted) and
    // the year lies within -30000...30000.
    bool isValid() const;

    bool operator==(const CivilTime&) const = default;
};

// Whole milliseconds since 1970 of an instant given in seconds: truncated towards the past,
// except that a value less than a microsecond short of a whole millisecond counts as that
// millisecond (a double holds 0.042 as 0.04199999...). Clamped to about +-31,000 years; NaN
// gives 0.
int64_t unixMilliseconds(double unixSeconds);

// The civil time that a UTC clock shows `unixMilliseconds` after 1970, and back. The second
// function requires a valid civil time.
CivilTime civilTimeInUTC(int64_t unixMilliseconds);
int64_t unixMillisecondsInUTC(const CivilTime& time);

}  // namespace nolt
