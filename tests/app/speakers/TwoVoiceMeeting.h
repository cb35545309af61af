// The meeting the speaker tests share: one imported recording with three passages at 0, 4 and
// 8 s, and an analysis that found two voices, A over the first two passages and B over the last.
#pragma once

#include "core/model/Meeting.h"

namespace nolt::test {

inline Meeting twoVoiceMeeting(std::string_view lastText = "words") {
    Meeting meeting(Timestamp(0));
    AudioArtifact recording{.source = AudioArtifact::Source::imported, .relativePath = "audio/a.wav"};
    for (double start : {0.0, 4.0, 8.0}) {
        meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = recording.id,
                                                               .source = recording.source,
                                                               .startSeconds = start,
                                                               .endSeconds = start + 3.5,
                                                               .text = std::string(start == 8 ? lastText : "words")});
    }
    meeting.speakerAnalyses.push_back(
        SpeakerAnalysis{.audioArtifactID = recording.id,
                        .engine = "offlineVBx",
                        .turns = {{.speakerID = "A", .startSeconds = 0, .endSeconds = 7.6},
                                  {.speakerID = "B", .startSeconds = 7.9, .endSeconds = 12}}});
    meeting.audio.push_back(std::move(recording));
    return meeting;
}

}  // namespace nolt::test
