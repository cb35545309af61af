/*
 * Computes the offset of each recording in the constructor, so that later calls only read a map.
 * The constructor first gathers what artifacts and transcription records state, keyed by the
 * recording's identifier, and offsetOf then reduces each pair to one number. A passage's time is
 * its own start plus that number, and precedes puts such times in order.
 */
#include "core/transcript/MeetingClock.h"

#include "core/model/Meeting.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nolt {

namespace {

// Where a recording starts and its segment number, as its AudioArtifact or its transcription
// record states them.
struct Known {
    std::optional<Timestamp> start;
    std::int64_t segment = 0;
};

// What the meeting knows of one recording: from its first AudioArtifact, else from its first
// transcription record.
struct Recording {
    std::optional<Known> artifact;
    std::optional<Known> record;
};

double offsetOf(const Recording& recording, const std::optional<Timestamp>& meetingStart) {
    // An artifact without a start yields to the record's start, though its segment number still
    // wins below.
    const std::optional<Timestamp> start = recording.artifact && recording.artifact->start ? recording.artifact->start
                                           : recording.record                              ? recording.record->start
                                                                                           : std::nullopt;
    if (start && meetingStart) {
        const double offset = *start - *meetingStart;
        // A recording that started before the meeting does not move its passages back.
        return std::isfinite(offset) && offset < 0 ? 0.0 : offset;
    }
    const std::int64_t segment = recording.artifact ? recording.artifact->segment
                                 : recording.record ? recording.record->segment
                                                    : 0;
    // Segment 2 gives 1200 s; a negative number counts as 0.
    return static_cast<double>(std::max<std::int64_t>(segment, 0)) * 600.0;
}

}  // namespace

MeetingClock::MeetingClock(const Meeting& meeting) {
    std::unordered_map<UUID, Recording> recordings;
    for (const AudioArtifact& artifact : meeting.audio) {
        std::optional<Known>& known = recordings[artifact.id].artifact;
        // The first artifact with an identifier stays, even when it has no start; later duplicates
        // are ignored.
        if (!known) {
            known = Known{artifact.recordedAt, artifact.segment};
        }
    }
    for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
        std::optional<Known>& known = recordings[record.audioArtifactID].record;
        if (!known) {
            known = Known{record.recordedAt, record.segment};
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
    // Here both are finite or neither is; two that are not compare as equal, even minus and plus
    // infinity.
    return finiteA && a < b;
}

double MeetingClock::seconds(const TranscriptSegment& segment) const {
    const double start = segment.startSeconds;
    if (!std::isfinite(start)) {
        return start;
    }
    // The start is clamped before the offset is added: -3 s in a recording at offset 600 lands at
    // 600, not 597.
    return std::max(start, 0.0) + offset(segment.audioArtifactID);
}

}  // namespace nolt
