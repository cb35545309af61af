#include "core/transcript/MeetingClock.h"

#include "core/model/Meeting.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nolt {

namespace {

// What the meeting knows of one recording: from its first AudioArtifact, else from its first
// transcription record.
struct Recording {
    std::optional<Timestamp> artifactStart;
    std::optional<std::int64_t> artifactSegment;
    std::optional<Timestamp> recordStart;
    std::optional<std::int64_t> recordSegment;
    bool hasArtifact = false;
    bool hasRecord = false;
};

double offsetOf(const Recording& recording, const std::optional<Timestamp>& meetingStart) {
    const std::optional<Timestamp> start =
        recording.artifactStart ? recording.artifactStart : recording.hasRecord ? recording.recordStart : std::nullopt;
    if (start && meetingStart) {
        const double offset = *start - *meetingStart;
        // A recording that started before the meeting does not move its passages back.
        return std::isfinite(offset) && offset < 0 ? 0.0 : offset;
    }
    const std::int64_t segment = recording.hasArtifact ? *recording.artifactSegment
                                 : recording.hasRecord ? *recording.recordSegment
                                                       : 0;
    return static_cast<double>(std::max<std::int64_t>(segment, 0)) * 600.0;
}

}  // namespace

MeetingClock::MeetingClock(const Meeting& meeting) {
    std::unordered_map<UUID, Recording> recordings;
    for (const AudioArtifact& artifact : meeting.audio) {
        Recording& recording = recordings[artifact.id];
        if (!recording.hasArtifact) {
            recording.hasArtifact = true;
            recording.artifactStart = artifact.recordedAt;
            recording.artifactSegment = artifact.segment;
        }
    }
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
        Recording& recording = recordings[record.audioArtifactID];
        if (!recording.hasRecord) {
            recording.hasRecord = true;
            recording.recordStart = record.recordedAt;
            recording.recordSegment = record.segment;
        }
    }
    offsets_.reserve(recordings.size());
    for (const auto& [id, recording] : recordings) {
        offsets_.emplace(id, offsetOf(recording, meeting.startedAt));
    }
}

double MeetingClock::offset(const UUID& audioArtifactID) const {
    const auto found = offsets_.find(audioArtifactID);
    return found == offsets_.end() ? 0.0 : found->second;
}

bool MeetingClock::precedes(double a, double b) {
    const bool finiteA = std::isfinite(a);
    const bool finiteB = std::isfinite(b);
    if (finiteA != finiteB) {
        return finiteA;
    }
    return finiteA && a < b;
}

double MeetingClock::seconds(const TranscriptSegment& segment) const {
    const double start = segment.startSeconds;
    if (!std::isfinite(start)) {
        return start;
    }
    return std::max(start, 0.0) + offset(segment.audioArtifactID);
}

}  // namespace nolt
