// The passage shown behind a statement of the AI notes: the transcript passage, its start on
// the meeting clock, and whether a person's confirmation supplied it (otherwise it is a
// suggestion). A plain value: any thread.
#pragma once

#include "core/model/TranscriptSegment.h"

namespace nolt {

struct ClaimPassage {
    TranscriptSegment segment;
    double meetingSeconds = 0;
    bool isConfirmed = false;

    bool operator==(const ClaimPassage&) const = default;
};

}  // namespace nolt
