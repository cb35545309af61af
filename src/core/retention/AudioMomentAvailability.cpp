/*
 * Finds the recording a moment refers to and checks the moment's time against its length.
 */
#include "core/retention/AudioMomentAvailability.h"

#include <algorithm>
#include <cmath>

namespace nolt {

bool isAvailable(const AttachmentAudioMoment& moment, const Meeting& meeting) {
    if (!std::isfinite(moment.seconds) || moment.seconds < 0) return false;
    auto found = std::ranges::find(meeting.audio, moment.audioArtifactID, &AudioArtifact::id);
    if (found == meeting.audio.end() || found->isRemoved()) return false;
    // The end is exclusive: in a 60-second recording 59.9 is available and 60 is not. An unknown
    // length gives false.
    return found->durationSeconds && std::isfinite(*found->durationSeconds) && moment.seconds < *found->durationSeconds;
}

}  // namespace nolt
