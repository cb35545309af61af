/*
 * Checks whether a request's times can be played, a passage taking precedence over a moment, and
 * builds its title.
 */
#include "app/playback/SavedAudioSource.h"

#include <cmath>

#include "core/text/OutsideText.h"

namespace nolt {

bool SavedAudioSource::hasUsableTiming() const {
    if (segment) {
        // An infinite end would pass the order test, so finiteness is tested separately.
        return std::isfinite(segment->startSeconds) && std::isfinite(segment->endSeconds) &&
               segment->startSeconds >= 0 && segment->startSeconds < segment->endSeconds;
    }
    return !momentSeconds || (std::isfinite(*momentSeconds) && *momentSeconds >= 0);
}

std::string SavedAudioSource::titled(std::string_view meetingTitle, std::string_view part) {
    return OutsideText::isolated(meetingTitle) + " \u00b7 " + OutsideText::isolated(part);
}

}  // namespace nolt
