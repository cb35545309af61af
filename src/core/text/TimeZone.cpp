#include "core/text/TimeZone.h"

#include "core/text/IcuText.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>

namespace nolt {

namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;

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

int TimeZone::utcOffsetSeconds(double unixSeconds) const {
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(static_cast<UDate>(unixMilliseconds(unixSeconds)), false, raw, daylight, status);
    icutext::check(status, "TimeZone::getOffset");
    return (raw + daylight) / 1000;
}

CivilTime TimeZone::civilTime(double unixSeconds) const {
    const int64_t milliseconds = unixMilliseconds(unixSeconds);
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(static_cast<UDate>(milliseconds), false, raw, daylight, status);
    icutext::check(status, "TimeZone::getOffset");
    return civilTimeInUTC(milliseconds + raw + daylight);
}

std::optional<double> TimeZone::instant(const CivilTime& time) const {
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
    return static_cast<double>(local - raw - daylight) / 1000.0;
}

double TimeZone::startOfDay(double unixSeconds) const {
    CivilTime time = civilTime(unixSeconds);
    time.hour = time.minute = time.second = time.millisecond = 0;
    return instant(time).value_or(unixSeconds);
}

double TimeZone::addingDays(double unixSeconds, int days) const {
    CivilTime time = civilTime(unixSeconds);
    const CivilTime shifted = civilTimeInUTC(unixMillisecondsInUTC(time) + days * kMillisecondsPerDay);
    return instant(shifted).value_or(unixSeconds);
}

}  // namespace nolt
