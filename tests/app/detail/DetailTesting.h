// Meetings, recordings and passages for the tests of the meeting detail pane's rules.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"
#include "core/model/RecorderCaptureOrigin.h"

namespace nolt::test {

// The fixed creation time lets tests compare whole date strings: 1'700'000'000 is 14 November
// 2023, 22:13:20 UTC, which the header test expects to see as 10:13 PM.
inline Meeting detailMeeting(std::string title = "Design review") {
    Meeting meeting(Timestamp::fromUnixSeconds(1'700'000'000));
    meeting.title = std::move(title);
    return meeting;
}

// The segment shapes both the file name and the time. Segment 2 gives a path ending in "-2.m4a"
// and a recording time 120 seconds after segment 0. Passing no duration makes a part of unknown
// length.
inline AudioArtifact recordingPart(const AudioArtifact::Source& source, std::int64_t segment = 0,
                                   std::optional<double> duration = 60) {
    AudioArtifact part;
    part.source = source;
    part.segment = segment;
    part.relativePath = source.rawValue + "-" + std::to_string(segment) + ".m4a";
    part.durationSeconds = duration;
    part.recordedAt = Timestamp::fromUnixSeconds(1'700'000'000 + 60.0 * static_cast<double>(segment));
    return part;
}

inline TranscriptSegment passageOf(const AudioArtifact& part, double start, double end, std::string text) {
    TranscriptSegment passage;
    passage.audioArtifactID = part.id;
    passage.source = part.source;
    passage.startSeconds = start;
    passage.endSeconds = end;
    passage.text = std::move(text);
    return passage;
}

inline TranscriptionRecord transcribed(const AudioArtifact& part, std::string text) {
    TranscriptionRecord record;
    record.audioArtifactID = part.id;
    record.source = part.source;
    record.segment = part.segment;
    record.text = std::move(text);
    // An empty text means the part was transcribed and held no speech, which differs from a part
    // with no record.
    if (record.text.empty()) record.noSpeech = true;
    return record;
}

// A recording saved and transcribed with `text` (no speech when empty).
inline AudioArtifact addTranscribed(Meeting& meeting, const AudioArtifact::Source& source, std::string text) {
    // The segment is the number of parts already in the meeting, so it must be read before the
    // part is pushed: the first gets 0, the next 1.
    AudioArtifact part = recordingPart(source, static_cast<std::int64_t>(meeting.audio.size()));
    meeting.audio.push_back(part);
    meeting.transcribedArtifactIDs.push_back(part.id);
    meeting.transcriptionRecords.push_back(transcribed(part, text));
    // A silent part still gets its transcribed ID and its record above, but no passage.
    if (!text.empty()) {
        meeting.transcriptSegments.push_back(passageOf(part, 0, 4, text));
        // The line break goes between texts and never in front: "a" followed by "b" gives "a\nb".
        meeting.generatedTranscript += (meeting.generatedTranscript.empty() ? "" : "\n") + text;
    }
    return part;
}

inline RecorderCaptureOrigin recorderOrigin() {
    RecorderCaptureOrigin origin;
    origin.captureID = UUID::random();
    origin.payloadSHA256 = std::string(64, 'b');
    origin.deviceKind = "iphone";
    origin.deviceName = "Phone";
    return origin;
}

inline MeetingActivity recordingActivity(const UUID& meetingID, bool paused = false) {
    MeetingActivity activity;
    activity.activeID = meetingID;
    activity.recordingPaused = paused;
    activity.hasAudioCheckReceipt = true;
    return activity;
}

}  // namespace nolt::test
