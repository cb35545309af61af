/*
 * Builds the link and adds the time only when it is present, finite and not negative.
 */
#include "core/notes/MeetingLink.h"

#include "core/text/NumberText.h"

#include <cmath>

namespace nolt::MeetingLink {

std::string to(const UUID& meeting, std::optional<double> seconds) {
    std::string link = "nolt://meeting/" + meeting.text();
    if (seconds && std::isfinite(*seconds) && *seconds >= 0) {
        // 90 gives "?t=90" and 90.5 gives "?t=90.5".
        link += "?t=" + NumberText::fixed(*seconds, std::trunc(*seconds) == *seconds ? 0 : 1);
    }
    return link;
}

}  // namespace nolt::MeetingLink
