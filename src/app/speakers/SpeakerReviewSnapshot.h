// What the speaker review window drew a meeting from, compared whole before every edit and
// undo: the meeting's capture mode, start, transcription records, recordings, speaker analyses,
// passages, named speakers and manual choices, and the person's own name at that moment. Any
// difference means the meeting changed since it was drawn.
//
// A plain value: any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/Meeting.h"

namespace nolt {

struct SpeakerReviewSnapshot {
    UUID meetingID;
    MeetingCaptureMode captureMode;
    std::optional<Timestamp> startedAt;
    std::vector<TranscriptionRecord> records;
    std::vector<AudioArtifact> audio;
    std::vector<SpeakerAnalysis> analyses;
    std::vector<TranscriptSegment> passages;
    std::vector<MeetingSpeaker> people;
    std::vector<SpeakerAssignment> assignments;
    std::optional<std::string> yourName;

    static SpeakerReviewSnapshot of(const Meeting& meeting, const std::optional<std::string>& yourName);
    bool operator==(const SpeakerReviewSnapshot&) const = default;
};

// A saved review edit: the snapshot it was compared with and the one it saved.
struct SpeakerReviewChange {
    SpeakerReviewSnapshot before;
    SpeakerReviewSnapshot after;
};

}  // namespace nolt
