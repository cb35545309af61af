// A date and time of day on the proleptic Gregorian calendar with no zone of its own: what a
// clock on the wall shows somewhere, to the millisecond. All calendar arithmetic of the project
// lives here: validity, UTC conversions, moving by calendar days, and the ISO 8601 texts of
// dates and times ("2026-09-25", "2026-09-25T14:00:00"). Timestamp writes and reads its UTC
// texts through it; TimeZone (text layer) turns instants into the civil times of a zone and
// back. A plain value for any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

    // The same time of day `days` calendar days later (earlier when negative), across month
    // and year ends. Any year; requires the month and day to be in range.
    CivilTime addingDays(int days) const;

    // "2026-09-25". Requires a valid civil time; nothing when its year lies outside
    // 0001...9999, the years ISO 8601 writes with four digits.
    std::optional<std::string> iso8601Date() const;
    // "2026-09-25T14:00:00" followed by `suffix` as given (a fraction, "Z" or an offset); the
    // milliseconds are not written. Requires a valid civil time; nothing when its year lies
    // outside 0001...9999.
    std::optional<std::string> iso8601DateTime(std::string_view suffix) const;

    // Read exactly "yyyy-MM-dd", respectively "yyyy-MM-ddTHH:mm:ss": ASCII digits, "-", an
    // upper-case "T" and ":" in their places, a real day of a year 0001...9999, no leap second.
    // Fields the text does not hold are zero. Nothing for anything else.
    static std::optional<CivilTime> fromISO8601Date(std::string_view text);
    static std::optional<CivilTime> fromISO8601DateTime(std::string_view text);

    bool operator==(const CivilTime&) const = default;
};

// The civil time that a UTC clock shows `unixMilliseconds` after 1970-01-01 00:00:00 UTC, and
// back. The second requires a valid civil time.
CivilTime civilTimeInUTC(std::int64_t unixMilliseconds);
std::int64_t unixMillisecondsInUTC(const CivilTime& time);

}  // namespace nolt
