#include "app/playback/SavedAudioSource.h"

#include <cmath>

namespace nolt {

bool SavedAudioSource::hasUsableTiming() const {
    if (segment) {
        return std::isfinite(segment->startSeconds) && std::isfinite(segment->endSeconds) &&
               segment->startSeconds >= 0 && segment->startSeconds < segment->endSeconds;
    }
    return !momentSeconds || (std::isfinite(*momentSeconds) && *momentSeconds >= 0);
}

}  // namespace nolt
