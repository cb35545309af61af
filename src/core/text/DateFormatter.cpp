/*
 * Builds an ICU date format from a pair of styles or from a skeleton, gives it a time zone, and
 * then uses it to write instants as UTF-8. The table of uses picks one of these two ways for each
 * kind of text. A null format_ is a valid state meaning that there is nothing to show, so
 * formatting tests for it first.
 */
#include "core/text/DateFormatter.h"

#include "core/text/IcuText.h"
#include "core/text/Locales.h"

#include <unicode/datefmt.h>

namespace nolt {

namespace {

// Indexed by the enumerations' values, in their declared order.
constexpr icu::DateFormat::EStyle kDateStyles[] = {icu::DateFormat::kNone, icu::DateFormat::kShort,
                                                   icu::DateFormat::kMedium, icu::DateFormat::kLong,
                                                   icu::DateFormat::kFull};
// There is no long style here, so TimeStyle::complete, with the value 3, lands on kFull. A new
// enumerator in either enumeration needs its entry at the same position, as the lookup has no
// bounds check.
constexpr icu::DateFormat::EStyle kTimeStyles[] = {icu::DateFormat::kNone, icu::DateFormat::kShort,
                                                   icu::DateFormat::kMedium, icu::DateFormat::kFull};

icu::DateFormat::EStyle icuStyle(DateFormatter::DateStyle style) { return kDateStyles[static_cast<int>(style)]; }
icu::DateFormat::EStyle icuStyle(DateFormatter::TimeStyle style) { return kTimeStyles[static_cast<int>(style)]; }

}  // namespace

DateFormatter::DateFormatter(std::string_view locale, DateStyle dateStyle, TimeStyle timeStyle, const TimeZone& zone) {
    // Leaves format_ null, which format() answers with an empty text.
    if (dateStyle == DateStyle::omitted && timeStyle == TimeStyle::omitted) {
        return;
    }
    format_ = CloningPointer<icu::DateFormat>(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icutext::locale(locale)));
    // This ICU factory has no status argument and reports failure by returning null, so an error
    // code is supplied here.
    if (!format_) {
        icutext::fail("DateFormat::createDateTimeInstance", U_MISSING_RESOURCE_ERROR);
    }
    // The format takes ownership of the zone passed to it. ICU's createTimeZone does not return
    // null: an identifier it does not know yields a zone that behaves as GMT.
    format_->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::toUnicode(zone.identifier())));
}

DateFormatter DateFormatter::fromSkeleton(std::string_view locale, std::string_view skeleton, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // Uses the private default constructor, which leaves format_ empty until the next statement
    // fills it.
    DateFormatter formatter;
    formatter.format_ = CloningPointer<icu::DateFormat>(
        icu::DateFormat::createInstanceForSkeleton(icutext::toUnicode(skeleton), icutext::locale(locale), status));
    // ICU's own error is passed on when there is one; a null result with a successful status gets
    // the same code as in the constructor.
    if (U_FAILURE(status) || !formatter.format_) {
        icutext::fail("DateFormat::createInstanceForSkeleton", U_FAILURE(status) ? status : U_MISSING_RESOURCE_ERROR);
    }
    formatter.format_->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::toUnicode(zone.identifier())));
    return formatter;
}

DateFormatter DateFormatter::forUse(Use use, std::string_view locale, const TimeZone& zone) {
    switch (use) {
        case Use::day: return {locale, DateStyle::abbreviated, TimeStyle::omitted, zone};
        case Use::dayAndTime: return {locale, DateStyle::abbreviated, TimeStyle::shortened, zone};
        case Use::timeOfDay: return {locale, DateStyle::omitted, TimeStyle::shortened, zone};
        case Use::headingDayAndTime: return {locale, DateStyle::longForm, TimeStyle::shortened, zone};
        case Use::documentHeading: return {locale, DateStyle::complete, TimeStyle::omitted, zone};
        // No combination of styles shows a date without its year, hence the skeleton. Its j stands
        // for the hour in the locale's own 12- or 24-hour convention.
        case Use::recordingMoment: return fromSkeleton(locale, "MMMdjmm", zone);
    }
    // A value outside the enumerators is treated as Use::day.
    return {locale, DateStyle::abbreviated, TimeStyle::omitted, zone};
}

// Locale and zone are read at this call and built into the formatter; a later change of either
// needs a new one.
DateFormatter DateFormatter::forUse(Use use) { return forUse(use, Locales::forDates(), TimeZone::current()); }

// Defined where icu::DateFormat is complete, as CloningPointer requires. A copy clones the ICU
// format, so two copies share no formatting state.
DateFormatter::DateFormatter(const DateFormatter&) = default;
DateFormatter& DateFormatter::operator=(const DateFormatter&) = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::format(Timestamp time) const {
    if (!format_) {
        return {};
    }
    icu::UnicodeString text;
    // UDate is a double counting milliseconds since 1970, the same unit and origin as
    // unixMilliseconds(), so a cast suffices. ICU appends to the string, which starts out empty.
    format_->format(static_cast<UDate>(time.unixMilliseconds()), text);
    return icutext::toUtf8(text);
}

}  // namespace nolt
