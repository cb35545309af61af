#include "core/storage/LibraryMeeting.h"

#include "core/model/MeetingTags.h"
#include "core/storage/Lossy.h"
#include "core/storage/ProjectionFields.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"

#include <algorithm>

namespace nolt {

namespace fields = ProjectionFields;

namespace {

// Seconds at which a capture starts a new segment.
constexpr double kSegmentSeconds = 600;

template <class Element>
std::vector<Element> list(JSONObject object, std::string_view key) {
    return Lossy<Element>::read(fields::member(object, key)).values;
}

// The stored tags that are texts, normalised, each kept only when no earlier kept tag has the
// same case- and diacritic-folded key.
std::vector<std::string> tagsOf(JSONObject object) {
    return MeetingTags::normalize(
        Lossy<std::string>::read(fields::member(object, "tags"), [](JSONElement element) -> std::optional<std::string> {
            const std::expected<std::string_view, JSONError> text = element.string();
            return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
        }).values);
}

void readTranscript(JSONObject object, LibraryMeeting& meeting) {
    const fields::Field<std::string_view> edits = fields::text(object, "transcriptEdits");
    if (edits.present()) {
        meeting.transcript = edits.value;
        meeting.transcriptEdited = true;
        return;
    }
    for (const std::string_view key : {"generatedTranscript", "transcript"}) {
        const fields::Field<std::string_view> text = fields::text(object, key);
        if (text.present()) {
            meeting.transcript = text.value;
            return;
        }
    }
}

}  // namespace

std::expected<LibraryMeeting, JSONError> LibraryMeeting::fromJSON(JSONElement element) {
    const std::expected<JSONObject, JSONError> root = element.object();
    if (!root) {
        return std::unexpected(root.error());
    }
    const JSONObject object = *root;
    const fields::Field<UUID> id = fields::uuid(object, "id");
    if (!id.present()) {
        return std::unexpected(JSONError{id.absent() ? JSONError::Code::missing : JSONError::Code::typeMismatch, "id",
                                         id.absent() ? std::string_view() : "an identifier"});
    }

    LibraryMeeting meeting;
    meeting.id = id.value;
    meeting.title = fields::text(object, "title").valueOr("Untitled meeting");
    meeting.templateName = fields::owned(fields::text(object, "template").optional());
    meeting.createdAt = fields::date(object, "createdAt").valueOr(Timestamp());
    meeting.startedAt = fields::date(object, "startedAt").optional();
    meeting.endedAt = fields::date(object, "endedAt").optional();
    meeting.modifiedAt = fields::date(object, "modifiedAt").optional();
    meeting.roughNotes = fields::text(object, "roughNotes").valueOr("");
    meeting.enhancedNotes = fields::text(object, "enhancedNotes").valueOr("");
    readTranscript(object, meeting);
    meeting.passages = list<Passage>(object, "transcriptSegments");
    meeting.audio = list<Audio>(object, "audio");
    meeting.transcriptionRecords = list<TranscriptionRecord>(object, "transcriptionRecords");
    meeting.evidenceLinks = list<EvidenceLink>(object, "evidenceLinks");
    meeting.attachments = list<Attachment>(object, "attachments");
    meeting.questions = list<Question>(object, "questions");
    meeting.speakerAnalyses = list<SpeakerAnalysis>(object, "speakerAnalyses");
    meeting.speakers = list<Speaker>(object, "speakers");
    meeting.speakerAssignments = list<SpeakerAssignment>(object, "speakerAssignments");
    meeting.captureMode = fields::text(object, "captureMode").valueOr("macCall");
    meeting.tags = tagsOf(object);
    meeting.folderID = fields::uuid(object, "folderID").optional();
    return meeting;
}

std::expected<LibraryMeeting, JSONError> LibraryMeeting::decode(std::string_view bytes) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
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
        input.passages.push_back({passage.id, passage.audioArtifactID, passage.source, passage.startSeconds,
                                  passage.endSeconds});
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
