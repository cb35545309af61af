// A stretch of the meeting clock in which the recording was paused, derived from the capture
// runs' timelines (TranscriptTimeline::recordingPauses); never stored. A plain value for any
// thread.
#pragma once

#include <string>

namespace nolt {

struct RecordingPause {
    double startSeconds = 0;  // on the meeting clock
    double endSeconds = 0;

    double duration() const { return endSeconds - startSeconds; }
    // "Paused " and the brief duration text ("Paused 3 min").
    std::string label() const;

    bool operator==(const RecordingPause&) const = default;
};

}  // namespace nolt
