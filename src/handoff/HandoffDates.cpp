/*
 * Formats an instant as zoned date-time text, splicing milliseconds into the whole-second form
 * when needed, and parses both forms back.
 */
#include "handoff/HandoffDates.h"

#include "core/text/Iso8601.h"

#include <cmath>

namespace nolt::HandoffDates {

std::optional<std::string> string(Timestamp time, const TimeZone& zone) {
    std::optional<std::string> text = Iso8601::zoned(time, zone);
    const double seconds = time.secondsSinceReferenceDate();
    if (!text || std::trunc(seconds) == seconds) {
        return text;
    }
    // "yyyy-MM-ddTHH:mm:ss" is 19 characters; the fraction goes before the zone designator.
    const std::int64_t milliseconds = ((time.unixMilliseconds() % 1000) + 1000) % 1000;
    // The double modulo above keeps the value in 0 to 999 for instants before 1970 too: -250 %
    // 1000 is -250, and adding 1000 gives 750, so the digits become ".750".
    char fraction[5];
    fraction[0] = '.';
    fraction[1] = static_cast<char>('0' + milliseconds / 100);
    fraction[2] = static_cast<char>('0' + milliseconds / 10 % 10);
    fraction[3] = static_cast<char>('0' + milliseconds % 10);
    fraction[4] = '\0';
    text->insert(19, fraction);
    return text;
}

std::optional<Timestamp> date(std::string_view text) {
    // Text with a fraction is refused here and falls through to the second attempt.
    if (auto whole = Timestamp::fromISO8601(text, Timestamp::FractionalSeconds::forbidden)) {
        return whole;
    }
    return Timestamp::fromISO8601(text, Timestamp::FractionalSeconds::allowed);
}

}  // namespace nolt::HandoffDates
