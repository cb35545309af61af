/*
 * Converts between civil dates, day counts from 1970-01-01, UTC milliseconds and ISO 8601 text.
 * daysFromCivil and setDate are inverses, and both moving by days and the UTC conversions go
 * through them. Reading text runs in two steps: the digits and separators are matched by position,
 * then checked applies the calendar rules. Writing tests only the year, so the other fields must
 * already be valid.
 */
#include "core/base/CivilTime.h"

#include "core/base/AsciiDigits.h"

namespace nolt {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1...12 before the call.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a date and back, in 400-year eras of 146,097 days counted from
// 0000-03-01 so that the leap day ends each year (H. Hinnant's days_from_civil and
// civil_from_days). Exact for every int year, which std::chrono's short-ranged year is not.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // January and February count to the year before, because these years start in March.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1 as yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // The fraction yields the days before each month counted from March: January is month 10, and
    // (153 * 10 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 has era 4 and dayOfEra 135,080, so 584,388 + 135,080 - 719,468 gives 0.
    return era * 146'097 + dayOfEra - 719'468;
}

// Writes only year, month and day; the time of day stays as it was.
void setDate(CivilTime& time, std::int64_t daysSince1970) {
    const std::int64_t days = daysSince1970 + 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes the leap days out before dividing by 365. On an era's last day, 146,096, the sum is
    // 145,999 and the year 399; without the last term it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    time.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    time.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
}

bool hasFourDigitYear(const CivilTime& time) { return time.year >= 1 && time.year <= 9999; }

void appendDate(std::string& out, const CivilTime& time) {
    AsciiDigits::append(out, time.year, 4);
    out.push_back('-');
    AsciiDigits::append(out, time.month, 2);
    out.push_back('-');
    AsciiDigits::append(out, time.day, 2);
}

bool hasAt(std::string_view text, std::size_t offset, char expected) {
    return offset < text.size() && text[offset] == expected;
}

// "yyyy-MM-dd" at the start of `text`, the rest unread; the fields are not checked yet.
std::optional<CivilTime> dateAt(std::string_view text) {
    const auto year = AsciiDigits::read(text, 0, 4);
    const auto month = AsciiDigits::read(text, 5, 2);
    const auto day = AsciiDigits::read(text, 8, 2);
    if (!year || !month || !day || !hasAt(text, 4, '-') || !hasAt(text, 7, '-')) {
        return std::nullopt;
    }
    return CivilTime{.year = *year, .month = *month, .day = *day};
}

// Needed beyond isValid, which also accepts years that four digits cannot write.
std::optional<CivilTime> checked(const CivilTime& time) {
    if (!hasFourDigitYear(time) || !time.isValid()) {
        return std::nullopt;
    }
    return time;
}

}  // namespace

// The month's range is tested before daysInMonth uses it as an index; the order of these
// conditions matters.
bool CivilTime::isValid() const {
    return year >= -30000 && year <= 30000 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59 && millisecond >= 0 && millisecond <= 999;
}

CivilTime CivilTime::addingDays(int days) const {
    CivilTime shifted = *this;
    // The sum is made in 64 bits, so a large `days` does not overflow it.
    setDate(shifted, daysFromCivil(year, month, day) + days);
    return shifted;
}

std::optional<std::string> CivilTime::iso8601Date() const {
    if (!hasFourDigitYear(*this)) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(10);
    appendDate(text, *this);
    return text;
}

std::optional<std::string> CivilTime::iso8601DateTime(std::string_view suffix) const {
    if (!hasFourDigitYear(*this)) {
        return std::nullopt;
    }
    // Written digit by digit: this runs for every log line.
    std::string text;
    // 19 is the length of "2026-09-25T14:00:00".
    text.reserve(19 + suffix.size());
    appendDate(text, *this);
    text.push_back('T');
    AsciiDigits::append(text, hour, 2);
    text.push_back(':');
    AsciiDigits::append(text, minute, 2);
    text.push_back(':');
    AsciiDigits::append(text, second, 2);
    text.append(suffix);
    return text;
}

std::optional<CivilTime> CivilTime::fromISO8601Date(std::string_view text) {
    const auto date = dateAt(text);
    // dateAt ignores what follows the date, so the length test is what refuses trailing text.
    if (!date || text.size() != 10) {
        return std::nullopt;
    }
    return checked(*date);
}

std::optional<CivilTime> CivilTime::fromISO8601DateTime(std::string_view text) {
    auto time = dateAt(text);
    const auto hour = AsciiDigits::read(text, 11, 2);
    const auto minute = AsciiDigits::read(text, 14, 2);
    const auto second = AsciiDigits::read(text, 17, 2);
    // Each field has a fixed offset, so the separators between them are checked one by one; the
    // exact length refuses fractions and zone suffixes.
    if (!time || !hasAt(text, 10, 'T') || !hour || !hasAt(text, 13, ':') || !minute || !hasAt(text, 16, ':') ||
        !second || text.size() != 19) {
        return std::nullopt;
    }
    time->hour = *hour;
    time->minute = *minute;
    time->second = *second;
    return checked(*time);
}

CivilTime civilTimeInUTC(std::int64_t unixMilliseconds) {
    std::int64_t days = unixMilliseconds / kMillisecondsPerDay;
    std::int64_t rest = unixMilliseconds % kMillisecondsPerDay;
    // Before 1970 the remainder is negative, so a day is borrowed: -1 ms becomes day -1 with
    // 86,399,999 ms, which is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --days;
    }
    const int millisecondOfDay = static_cast<int>(rest);
    CivilTime time{
        .hour = millisecondOfDay / 3'600'000,
        .minute = millisecondOfDay / 60'000 % 60,
        .second = millisecondOfDay / 1000 % 60,
        .millisecond = millisecondOfDay % 1000,
    };
    setDate(time, days);
    return time;
}

std::int64_t unixMillisecondsInUTC(const CivilTime& time) {
    // The LL factors make the products 64-bit before they are added.
    return daysFromCivil(time.year, time.month, time.day) * kMillisecondsPerDay + time.hour * 3'600'000LL +
           time.minute * 60'000LL + time.second * 1000LL + time.millisecond;
}

}  // namespace nolt
