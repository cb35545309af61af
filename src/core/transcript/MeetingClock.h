// The meeting clock: seconds from the meeting's start (Meeting::startedAt). Every passage
// carries times relative to the start of its own recording; the clock adds its recording's
// offset, which comes from the recording's start (the recording's recordedAt, else its
// transcription record's) less the meeting's start, or, when either is unknown, ten minutes for
// each earlier segment of the recording's series. Clock anchors of recordings are not used.
//
// Built once from a meeting, it knows the offset of every recording of the meeting, so that
// placing many passages costs one lookup each. It holds no reference to the meeting. Immutable
// after construction: any thread may read it.
#pragma once

#include "core/base/UUID.h"

#include <unordered_map>

namespace nolt {

class Meeting;
struct TranscriptSegment;

class MeetingClock {
public:
    explicit MeetingClock(const Meeting& meeting);

    // The passage's start on the meeting clock: max(startSeconds, 0) plus its recording's
    // offset; a start that is not finite comes back unchanged.
    double seconds(const TranscriptSegment& segment) const;

    // The offset of the recording `audioArtifactID`; 0 for a recording the meeting does not
    // know.
    double offset(const UUID& audioArtifactID) const;

    // Reading order of meeting times: finite times first, the earlier first; all times that
    // are not finite count as equal, so a stable sort keeps them in stored order.
    static bool precedes(double a, double b);

private:
    std::unordered_map<UUID, double> offsets_;
};

}  // namespace nolt
