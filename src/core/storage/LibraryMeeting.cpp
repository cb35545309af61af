#include "core/storage/LibraryMeeting.h"

#include "core/model/MeetingTags.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"

#include <algorithm>

namespace nolt {

namespace {

// Seconds at which a capture starts a new segment.
constexpr double kSegmentSeconds = 600;

void readTranscript(RecordReader& reader, LibraryMeeting& meeting) {
    std::optional<std::string> edits;
    reader.lenient("transcriptEdits", edits);
    if (edits) {
        meeting.transcript = std::move(*edits);
        meeting.transcriptEdited = true;
        return;
    }
    for (const std::string_view key : {"generatedTranscript", "transcript"}) {
        std::optional<std::string> text;
        reader.lenient(key, text);
        if (text) {
            meeting.transcript = std::move(*text);
            return;
        }
    }
}

}  // namespace

std::expected<LibraryMeeting, JSONError> LibraryMeeting::fromJSON(JSONElement element) {
    RecordReader reader(element);
    LibraryMeeting meeting;
    reader.required("id", meeting.id);
    reader.lenient("title", meeting.title, std::string("Untitled meeting"));
    reader.lenient("template", meeting.templateName);
    reader.lenient("createdAt", meeting.createdAt, Timestamp());
    reader.lenient("startedAt", meeting.startedAt);
    reader.lenient("endedAt", meeting.endedAt);
    reader.lenient("modifiedAt", meeting.modifiedAt);
    reader.lenient("roughNotes", meeting.roughNotes, std::string());
    reader.lenient("enhancedNotes", meeting.enhancedNotes, std::string());
    readTranscript(reader, meeting);
    reader.lenientList("transcriptSegments", meeting.passages, &Passage::fromJSON);
    reader.lenientList("audio", meeting.audio, &Audio::fromJSON);
    reader.lenientList("transcriptionRecords", meeting.transcriptionRecords, &TranscriptionRecord::fromJSON);
    reader.lenientList("evidenceLinks", meeting.evidenceLinks, &EvidenceLink::fromJSON);
    reader.lenientList("attachments", meeting.attachments, &Attachment::fromJSON);
    reader.lenientList("questions", meeting.questions, &Question::fromJSON);
    reader.lenientList("speakerAnalyses", meeting.speakerAnalyses, &SpeakerAnalysis::fromJSON);
    reader.lenientList("speakers", meeting.speakers, &Speaker::fromJSON);
    reader.lenientList("speakerAssignments", meeting.speakerAssignments, &SpeakerAssignment::fromJSON);
    reader.lenient("captureMode", meeting.captureMode, std::string("macCall"));
    // The stored tags that are texts, normalised, each kept only when no earlier kept tag has
    // the same case- and diacritic-folded key.
    std::vector<std::string> tags;
    reader.lenientList("tags", tags);
    meeting.tags = MeetingTags::normalize(std::move(tags));
    reader.lenient("folderID", meeting.folderID);
    return std::move(reader).finish(std::move(meeting));
}

std::expected<LibraryMeeting, JSONError> LibraryMeeting::decode(std::string_view bytes) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document) {
        return std::unexpected(document.error());
    }
    return fromJSON(document->root());
}

std::expected<LibraryMeeting, JSONError> LibraryMeeting::decodeTaking(std::string bytes) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parseTaking(std::move(bytes));
    if (!document) {
        return std::unexpected(document.error());
    }
    return fromJSON(document->root());
}

const LibraryMeeting::Passage* LibraryMeeting::passage(const UUID& passageID) const {
    const auto found = std::ranges::find(passages, passageID, &Passage::id);
    return found != passages.end() ? &*found : nullptr;
}

double LibraryMeeting::meetingSeconds(const Passage& passage) const {
    const auto recording = std::ranges::find(audio, passage.audioArtifactID, &Audio::id);
    const auto record =
        std::ranges::find(transcriptionRecords, passage.audioArtifactID, &TranscriptionRecord::audioArtifactID);
    const bool hasRecording = recording != audio.end();
    const bool hasRecord = record != transcriptionRecords.end();

    std::optional<Timestamp> recordingStart;
    if (hasRecording && recording->recordedAt) {
        recordingStart = recording->recordedAt;
    } else if (hasRecord) {
        recordingStart = record->recordedAt;
    }
    std::int64_t segment = 0;
    if (hasRecording) {
        segment = recording->segment;
    } else if (hasRecord && record->segment) {
        segment = *record->segment;
    }

    double offset = 0;
    if (recordingStart && startedAt) {
        offset = std::max(0.0, *recordingStart - *startedAt);
    } else {
        offset = static_cast<double>(std::max<std::int64_t>(0, segment)) * kSegmentSeconds;
    }
    return offset + std::max(0.0, passage.startSeconds);
}

std::vector<LibraryMeeting::Passage> LibraryMeeting::orderedPassages() const {
    std::vector<std::pair<double, std::size_t>> places;
    places.reserve(passages.size());
    for (std::size_t position = 0; position < passages.size(); ++position) {
        places.emplace_back(meetingSeconds(passages[position]), position);
    }
    // The position breaks ties, so the earlier stored passage always comes first.
    std::ranges::sort(places);
    std::vector<Passage> ordered;
    ordered.reserve(passages.size());
    for (const auto& [seconds, position] : places) {
        ordered.push_back(passages[position]);
    }
    return ordered;
}

SpeakerRosterInput LibraryMeeting::speakerRosterInput(std::optional<std::string> yourName) const {
    SpeakerRosterInput input;
    for (const Passage& passage : orderedPassages()) {
        input.passages.push_back(
            {passage.id, passage.audioArtifactID, passage.source, passage.startSeconds, passage.endSeconds});
    }
    for (const Audio& recording : audio) {
        input.tracks.push_back({recording.id, recording.source, recording.label});
    }
    for (const SpeakerAnalysis& analysis : speakerAnalyses) {
        SpeakerRosterInput::Analysis copied{analysis.audioArtifactID, {}};
        for (const SpeakerAnalysis::Turn& turn : analysis.turns) {
            copied.turns.push_back({turn.speakerID, turn.startSeconds, turn.endSeconds});
        }
        input.analyses.push_back(std::move(copied));
    }
    input.people = speakers;
    input.assignments = speakerAssignments;
    input.yourName = std::move(yourName);
    // Exactly this text: the meeting was recorded on another device, so the microphone holds
    // everyone in the room.
    input.microphoneIsMixed = captureMode == "otherDevice";
    return input;
}

}  // namespace nolt
