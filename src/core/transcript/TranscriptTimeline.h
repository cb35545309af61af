// The merged transcript of a meeting: every passage of every track placed on the meeting clock
// (MeetingClock), the passages of all tracks in one reading order, the stretches in which the
// recording was paused, and the merged transcript text that the meeting stores as
// generatedTranscript. Nothing is stored or cached here; every call recomputes from the meeting.
//
// The one way the rest of the system turns a passage into a meeting time is meetingSeconds.
// Pure functions of a meeting value; any thread.
#pragma once

#include "core/model/AudioArtifact.h"
#include "core/transcript/RecordingPause.h"

#include <span>
#include <string>
#include <vector>

namespace nolt {

class Meeting;
struct TranscriptSegment;
struct TranscriptionRecord;

namespace TranscriptTimeline {

// The passage's start on the meeting clock (MeetingClock::seconds).
double meetingSeconds(const TranscriptSegment& segment, const Meeting& meeting);

// All of the meeting's passages in meeting-clock order: finite times first, earlier first;
// equal times, and all times that are not finite, in stored order.
std::vector<TranscriptSegment> orderedSegments(const Meeting& meeting);
// The positions in meeting.transcriptSegments of that order, for a reader that needs no copy.
std::vector<std::size_t> orderedPositions(const Meeting& meeting);

// The meeting's recording pauses (Meeting.recordingPauses): the paused stretches of at least
// one second of every capture run with a timeline, placed on the meeting clock by the run's
// start, sorted by start. None without a meeting start.
std::vector<RecordingPause> recordingPauses(const Meeting& meeting);

// The recording pauses that start at or after `after` and before `before`, in start order.
std::vector<RecordingPause> pauses(double before, double after, const Meeting& meeting);

// The label that heads the lines of a track whose recording has no label of its own: "Mic",
// "System audio", "Imported", else the source text capitalised.
std::string sourceLabel(const AudioArtifact::Source& source);

// The merged transcript of all transcription records, with the recording pauses: one line
// per passage ("[03:07 Mic] text"), per record without timed passages, and per pause, in
// meeting-clock order, joined by line breaks.
std::string render(const Meeting& meeting);
// The merged transcript of just these records, without pauses.
std::string render(const Meeting& meeting, std::span<const TranscriptionRecord> records);

}  // namespace TranscriptTimeline
}  // namespace nolt
