// A named time zone (IANA identifier such as "Europe/Berlin", from ICU's zone data) and the
// calendar arithmetic done in it: civil time of an instant, the instant of a civil time, the
// start of a day and moving by calendar days. g++ 12 has no std::chrono time zones.
//
// Instants are Timestamps, taken to the whole millisecond as Timestamp::unixMilliseconds()
// does (truncated towards the past); the calendar is CivilTime's proleptic Gregorian one.
//
// Making a TimeZone loads zone data, so callers keep one for a batch of conversions. A
// TimeZone is not safe for concurrent use: each thread uses its own copy (copies clone the ICU
// zone).
#pragma once

#include <unicode/uversion.h>

#include "core/base/CivilTime.h"
#include "core/base/Timestamp.h"
#include "core/text/CloningPointer.h"
#include "core/text/TimeZoneError.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class BasicTimeZone;
U_NAMESPACE_END

namespace nolt {

class TimeZone {
public:
    [[nodiscard]] static std::expected<TimeZone, TimeZoneError> named(std::string_view identifier);
    static TimeZone utc();
    // The zone of the process: TZ when set ("Europe/Berlin" or ":Europe/Berlin"), else the
    // system's /etc/localtime; UTC when neither names a known zone. Read on every call.
    static TimeZone current();

    TimeZone(const TimeZone& other);
    TimeZone& operator=(const TimeZone& other);
    // A moved-from TimeZone may only be assigned to or destroyed.
    TimeZone(TimeZone&&) noexcept;
    TimeZone& operator=(TimeZone&&) noexcept;
    ~TimeZone();

    const std::string& identifier() const { return identifier_; }

    // Seconds east of UTC in force at the instant (daylight saving included).
    int utcOffsetSeconds(Timestamp time) const;

    // The civil time that clocks in this zone show at the instant.
    CivilTime civilTime(Timestamp time) const;

    // The instant at which clocks in this zone show `time`, or none when `time` is not a valid
    // date and time. A time skipped by a daylight-saving change is read with the offset from
    // before the change (so it lands as far after the change as it was after its start); a
    // time that occurs twice gives the earlier instant.
    std::optional<Timestamp> instant(const CivilTime& time) const;

    // The first instant of the calendar day that contains the instant.
    Timestamp startOfDay(Timestamp time) const;

    // The same civil time `days` calendar days later (earlier when negative); a day is 23 or
    // 25 hours across a daylight-saving change.
    Timestamp addingDays(Timestamp time, int days) const;

private:
    TimeZone(std::unique_ptr<icu::BasicTimeZone> zone, std::string identifier);

    CloningPointer<icu::BasicTimeZone> zone_;
    std::string identifier_;
};

}  // namespace nolt
