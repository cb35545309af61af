#include "core/text/TimeZone.h"

#include "core/text/IcuText.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>

namespace nolt {

namespace {

// Zones from identifiers (Olson zones and "GMT+hh:mm" forms) are all BasicTimeZones, which can
// convert local times; anything else means ICU is not what this was written against.
std::unique_ptr<icu::BasicTimeZone> basic(icu::TimeZone* zone) {
    std::unique_ptr<icu::TimeZone> owned(zone);
    if (!owned) {
        icutext::fail("TimeZone::createTimeZone", U_MEMORY_ALLOCATION_ERROR);
    }
    auto* asBasic = dynamic_cast<icu::BasicTimeZone*>(owned.get());
    if (asBasic == nullptr) {
        icutext::fail("TimeZone (not a BasicTimeZone)", U_UNSUPPORTED_ERROR);
    }
    owned.release();
    return std::unique_ptr<icu::BasicTimeZone>(asBasic);
}

std::string identifierOf(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    return icutext::toUtf8(id);
}

// Milliseconds east of UTC in force in `zone` `unixMilliseconds` after 1970.
int32_t offsetMilliseconds(const icu::BasicTimeZone& zone, int64_t unixMilliseconds) {
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(static_cast<UDate>(unixMilliseconds), false, raw, daylight, status);
    icutext::check(status, "TimeZone::getOffset");
    return raw + daylight;
}

}  // namespace

TimeZone::TimeZone(std::unique_ptr<icu::BasicTimeZone> zone, std::string identifier)
    : zone_(zone.release()), identifier_(std::move(identifier)) {}

std::expected<TimeZone, TimeZoneError> TimeZone::named(std::string_view identifier) {
    std::unique_ptr<icu::BasicTimeZone> zone = basic(icu::TimeZone::createTimeZone(icutext::toUnicode(identifier)));
    if (*zone == icu::TimeZone::getUnknown()) {
        return std::unexpected(TimeZoneError{std::string(identifier)});
    }
    std::string id = identifierOf(*zone);
    return TimeZone(std::move(zone), std::move(id));
}

TimeZone TimeZone::utc() { return TimeZone(basic(icu::TimeZone::getGMT()->clone()), "UTC"); }

TimeZone TimeZone::current() {
    // For a TZ that names no zone, ICU makes up a zone under that name with the C library's
    // offset; the C library itself then uses UTC, and so does this.
    const std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (!host) {
        icutext::fail("TimeZone::detectHostTimeZone", U_MEMORY_ALLOCATION_ERROR);
    }
    return named(identifierOf(*host)).value_or(utc());
}

TimeZone::TimeZone(const TimeZone&) = default;
TimeZone& TimeZone::operator=(const TimeZone&) = default;
TimeZone::TimeZone(TimeZone&&) noexcept = default;
TimeZone& TimeZone::operator=(TimeZone&&) noexcept = default;
TimeZone::~TimeZone() = default;

int TimeZone::utcOffsetSeconds(Timestamp time) const {
    return offsetMilliseconds(*zone_, time.unixMilliseconds()) / 1000;
}

CivilTime TimeZone::civilTime(Timestamp time) const {
    const int64_t milliseconds = time.unixMilliseconds();
    return civilTimeInUTC(milliseconds + offsetMilliseconds(*zone_, milliseconds));
}

std::optional<Timestamp> TimeZone::instant(const CivilTime& time) const {
    if (!time.isValid()) {
        return std::nullopt;
    }
    const int64_t local = unixMillisecondsInUTC(time);
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffsetFromLocal(static_cast<UDate>(local), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, daylight,
                              status);
    icutext::check(status, "BasicTimeZone::getOffsetFromLocal");
    return Timestamp::fromUnixMilliseconds(local - raw - daylight);
}

Timestamp TimeZone::startOfDay(Timestamp time) const {
    CivilTime local = civilTime(time);
    local.hour = local.minute = local.second = local.millisecond = 0;
    return instant(local).value_or(time);
}

Timestamp TimeZone::addingDays(Timestamp time, int days) const {
    return instant(civilTime(time).addingDays(days)).value_or(time);
}

}  // namespace nolt
