/*
 * Checks the text DateFormatter writes for a given instant, whichever way the formatter is made:
 * from a field skeleton, from a pair of date and time styles, or from a kind of use. Locale and
 * time zone are passed in explicitly, so the expected strings do not depend on the machine's
 * settings. The first three tests share kInstant, and the last takes an instant that falls on
 * different days in UTC and in Tokyo.
 */
#include "core/text/DateFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using DateStyle = DateFormatter::DateStyle;
using TimeStyle = DateFormatter::TimeStyle;

// 2026-03-05T14:07:09Z.
const Timestamp kInstant = Timestamp::fromUnixSeconds(1772719629);

TEST(DateFormatter, SkeletonFieldsInTheLocalesOrder) {
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    // The skeleton names fields, not their order or punctuation. Its "j" asks for the locale's own
    // hour cycle, so 14:07:09 UTC, an hour later in Berlin in March, becomes 3:07:09 PM for en_US
    // and 15:07:09 for de_DE. U+202F before PM is a narrow no-break space, which a plain space
    // would not match.
    EXPECT_EQ(DateFormatter::fromSkeleton("en_US", "yMMMdjmmss", berlin).format(kInstant),
              "Mar 5, 2026, 3:07:09\u202FPM");
    EXPECT_EQ(DateFormatter::fromSkeleton("de_DE", "yMMMdjmmss", berlin).format(kInstant),
              "5. M\u00E4rz 2026, 15:07:09");
}

TEST(DateFormatter, WritesTheLocaleStyles) {
    const TimeZone utc = TimeZone::utc();
    struct Case {
        std::string locale;
        DateStyle date;
        TimeStyle time;
        std::string expected;
    };
    // Locale identifiers are accepted with a hyphen or an underscore. Omitting both date and time
    // gives an empty string, not a default format.
    const std::vector<Case> cases = {
        {"en_US", DateStyle::abbreviated, TimeStyle::omitted, "Mar 5, 2026"},
        {"en_US", DateStyle::longForm, TimeStyle::omitted, "March 5, 2026"},
        {"en-GB", DateStyle::abbreviated, TimeStyle::omitted, "5 Mar 2026"},
        {"de_DE", DateStyle::abbreviated, TimeStyle::omitted, "05.03.2026"},
        {"de_DE", DateStyle::longForm, TimeStyle::omitted, "5. M\u00E4rz 2026"},
        {"en_US", DateStyle::omitted, TimeStyle::shortened, "2:07\u202FPM"},
        {"de_DE", DateStyle::omitted, TimeStyle::shortened, "14:07"},
        {"en_US", DateStyle::abbreviated, TimeStyle::shortened, "Mar 5, 2026, 2:07\u202FPM"},
        {"en_US", DateStyle::omitted, TimeStyle::omitted, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFormatter(c.locale, c.date, c.time, utc).format(kInstant), c.expected) << c.locale;
    }
}

// One style per kind of use, the same whatever the locale makes of it.
TEST(DateFormatter, WritesEachUseInItsStyle) {
    const TimeZone utc = TimeZone::utc();
    using Use = DateFormatter::Use;
    struct Case {
        Use use;
        std::string locale;
        std::string expected;
    };
    // The recording moment leaves out the year, while the document heading adds the weekday and
    // spells the month out.
    const std::vector<Case> cases = {
        {Use::day, "en_US", "Mar 5, 2026"},
        {Use::day, "en_GB", "5 Mar 2026"},
        {Use::day, "de_DE", "05.03.2026"},
        {Use::dayAndTime, "en_US", "Mar 5, 2026, 2:07\u202FPM"},
        {Use::dayAndTime, "de_DE", "05.03.2026, 14:07"},
        {Use::timeOfDay, "en_GB", "14:07"},
        {Use::documentHeading, "en_US", "Thursday, March 5, 2026"},
        {Use::recordingMoment, "en_US", "Mar 5, 2:07\u202FPM"},
        {Use::recordingMoment, "de_DE", "5. M\u00E4rz, 14:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFormatter::forUse(c.use, c.locale, utc).format(kInstant), c.expected) << c.locale;
    }
}

TEST(DateFormatter, ShowsTheDayOfItsZone) {
    const auto tokyo = TimeZone::named("Asia/Tokyo");
    // An assertion rather than an expectation, because it ends the test before an empty optional
    // is dereferenced below.
    ASSERT_TRUE(tokyo.has_value());
    // 23:30 UTC on 5 March is already 6 March in Tokyo.
    const DateFormatter formatter("en_US", DateStyle::abbreviated, TimeStyle::omitted, *tokyo);
    EXPECT_EQ(formatter.format(Timestamp::fromUnixSeconds(1772753400)), "Mar 6, 2026");
    // The copy is taken after the original has already formatted once, and must keep its locale,
    // style and zone: 23:30 UTC plus nine hours is 08:30 on 6 March.
    const DateFormatter copy = formatter;
    EXPECT_EQ(copy.format(Timestamp::fromUnixSeconds(1772753400)), "Mar 6, 2026");
}

}  // namespace
}  // namespace nolt
