#include "core/text/DateFormatter.h"

#include "core/text/IcuText.h"

#include <unicode/datefmt.h>

#include <algorithm>

namespace nolt {

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::DateStyle style) {
    switch (style) {
    case DateFormatter::DateStyle::omitted:
        return icu::DateFormat::kNone;
    case DateFormatter::DateStyle::numeric:
        return icu::DateFormat::kShort;
    case DateFormatter::DateStyle::abbreviated:
        return icu::DateFormat::kMedium;
    case DateFormatter::DateStyle::longForm:
        return icu::DateFormat::kLong;
    case DateFormatter::DateStyle::complete:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

icu::DateFormat::EStyle icuStyle(DateFormatter::TimeStyle style) {
    switch (style) {
    case DateFormatter::TimeStyle::omitted:
        return icu::DateFormat::kNone;
    case DateFormatter::TimeStyle::shortened:
        return icu::DateFormat::kShort;
    case DateFormatter::TimeStyle::standard:
        return icu::DateFormat::kMedium;
    case DateFormatter::TimeStyle::complete:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

}  // namespace

DateFormatter::DateFormatter(std::string_view locale, DateStyle dateStyle, TimeStyle timeStyle, const TimeZone& zone) {
    if (dateStyle == DateStyle::omitted && timeStyle == TimeStyle::omitted) {
        return;
    }
    std::string identifier(locale);
    std::replace(identifier.begin(), identifier.end(), '-', '_');
    format_.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle),
                                                          icu::Locale(identifier.c_str())));
    if (!format_) {
        icutext::fail("DateFormat::createDateTimeInstance", U_MISSING_RESOURCE_ERROR);
    }
    std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(icutext::toUnicode(zone.identifier())));
    format_->adoptTimeZone(icuZone.release());
}

DateFormatter::DateFormatter(const DateFormatter& other) : format_(other.format_ ? other.format_->clone() : nullptr) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) {
        *this = DateFormatter(other);
    }
    return *this;
}

DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::format(double unixSeconds) const {
    if (!format_) {
        return {};
    }
    icu::UnicodeString text;
    format_->format(static_cast<UDate>(unixMilliseconds(unixSeconds)), text);
    return icutext::toUtf8(text);
}

}  // namespace nolt
