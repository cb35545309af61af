// Small meetings for the note tests: recordings, passages and confirmations made in one line
// each. Passages of a meeting without a start time sit on the meeting clock at their own
// start (segment 0 of their recording).
#pragma once

#include "core/model/Meeting.h"

#include <string>

namespace nolt::test {

inline AudioArtifact recording(std::string relativePath = "microphone-1-001.m4a",
                               AudioArtifact::Source source = AudioArtifact::Source::microphone) {
    AudioArtifact artifact;
    artifact.source = std::move(source);
    artifact.relativePath = std::move(relativePath);
    return artifact;
}

inline TranscriptSegment passage(const AudioArtifact& recording, double start, std::string text, double length = 5) {
    TranscriptSegment segment;
    segment.audioArtifactID = recording.id;
    segment.source = recording.source;
    segment.startSeconds = start;
    segment.endSeconds = start + length;
    segment.text = std::move(text);
    return segment;
}

inline EvidenceLink link(std::string claimKey, const TranscriptSegment& passage) {
    EvidenceLink evidence;
    evidence.claimKey = std::move(claimKey);
    evidence.segmentID = passage.id;
    evidence.confirmedAt = Timestamp(800'000'000);
    return evidence;
}

}  // namespace nolt::test
