// Dates and times written for people, in the styles of a locale ("Mar 5, 2026" is the
// abbreviated date style of en_US, "March 5, 2026" the long one, "2:07 PM" the shortened time
// style). The exact texts come from ICU's locale data and may change with it; nothing stored
// or compared may depend on them.
//
// A text a person reads takes its formatter from forUse, so each kind of use has one style in
// every view and follows the person's date locale (Locales::forDates).
//
// Making a formatter loads locale data, so callers keep one for a list of dates. A
// DateFormatter is not safe for concurrent use: each thread uses its own copy.
#pragma once

#include <unicode/uversion.h>

#include "core/base/Timestamp.h"
#include "core/text/CloningPointer.h"
#include "core/text/TimeZone.h"

#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace nolt {

class DateFormatter {
public:
    enum class DateStyle { omitted, numeric, abbreviated, longForm, complete };
    enum class TimeStyle { omitted, shortened, standard, complete };

    // The kinds of use the app writes dates for, each in one style (en_US shown).
    enum class Use {
        day,                // a date in a list, a row or a card: "Dec 29, 2026"
        dayAndTime,         // when something happened or will: "Dec 29, 2026, 2:07 PM"
        timeOfDay,          // a time within a day the reader knows: "2:07 PM"
        headingDayAndTime,  // a date and time that head an alert or a page: "December 29, 2026 at 2:07 PM"
        documentHeading,    // the date that heads a written-out meeting: "Tuesday, December 29, 2026"
        recordingMoment,    // a recorder's capture, within its year: "Dec 29, 2:07 PM"
    };

    // A formatter for `locale` (ICU or POSIX identifier) showing times in `zone`. With both
    // styles omitted every instant formats as the empty text.
    DateFormatter(std::string_view locale, DateStyle dateStyle, TimeStyle timeStyle, const TimeZone& zone);

    // A formatter for `locale` that shows the fields of a CLDR skeleton ("yMMMdjmmss": year,
    // abbreviated month, day, hour in the locale's convention, minutes, seconds) in the order
    // and with the separators the locale uses for them, in `zone`.
    static DateFormatter fromSkeleton(std::string_view locale, std::string_view skeleton, const TimeZone& zone);

    // The formatter of `use` for `locale` in `zone`; without them, for the person's date locale
    // (Locales::forDates) in the process's zone (TimeZone::current).
    static DateFormatter forUse(Use use, std::string_view locale, const TimeZone& zone);
    static DateFormatter forUse(Use use);

    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    // A moved-from DateFormatter may only be assigned to or destroyed.
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;
    ~DateFormatter();

    // The instant to the whole millisecond, as Timestamp::unixMilliseconds() takes it.
    std::string format(Timestamp time) const;

private:
    DateFormatter() = default;

    CloningPointer<icu::DateFormat> format_;
};

}  // namespace nolt
