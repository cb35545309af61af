// The element records of the stored meeting projection, each read by its own rule: a field
// whose rule drops the element refuses the record, any other damage leaves a default or none.

#include "core/storage/LibraryMeeting.h"
#include "core/storage/Lossy.h"
#include "core/storage/ProjectionFields.h"
#include "core/json/JSONObject.h"

namespace nolt {

namespace fields = ProjectionFields;

namespace {

std::optional<JSONObject> objectOf(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    return object ? std::optional<JSONObject>(*object) : std::nullopt;
}

// An optional text whose other types refuse the record: false when refused.
bool optionalText(JSONObject object, std::string_view key, std::optional<std::string>& field) {
    const fields::Field<std::string_view> value = fields::text(object, key);
    field = fields::owned(value.optional());
    return !value.wrong();
}

// A nested list that reads as empty when it is not a list, without refusing its record.
template <class Element>
std::vector<Element> nestedList(JSONObject object, std::string_view key) {
    return Lossy<Element>::read(fields::member(object, key)).values;
}

}  // namespace

std::optional<LibraryMeeting::Passage> LibraryMeeting::Passage::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    const fields::Field<UUID> audioArtifactID = fields::uuid(*object, "audioArtifactID");
    const fields::Field<std::string_view> source = fields::text(*object, "source");
    const fields::Field<double> startSeconds = fields::number(*object, "startSeconds");
    const fields::Field<double> endSeconds = fields::number(*object, "endSeconds");
    const fields::Field<std::string_view> text = fields::text(*object, "text");
    if (!id.present() || !audioArtifactID.present() || !source.present() || !startSeconds.present() ||
        !endSeconds.present() || !text.present()) {
        return std::nullopt;
    }
    return Passage{id.value, audioArtifactID.value, std::string(source.value), startSeconds.value, endSeconds.value,
                   std::string(text.value)};
}

std::optional<LibraryMeeting::Audio> LibraryMeeting::Audio::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    const fields::Field<std::string_view> source = fields::text(*object, "source");
    const fields::Field<std::string_view> relativePath = fields::text(*object, "relativePath");
    const fields::Field<std::int64_t> segment = fields::wholeNumber(*object, "segment");
    if (!id.present() || source.wrong() || relativePath.wrong() || segment.wrong()) {
        return std::nullopt;
    }
    return Audio{id.value,
                 std::string(source.valueOr("imported")),
                 std::string(relativePath.valueOr("")),
                 segment.valueOr(0),
                 fields::date(*object, "recordedAt").optional(),
                 fields::date(*object, "removedAt").optional(),
                 fields::owned(fields::text(*object, "label").optional())};
}

std::optional<LibraryMeeting::TranscriptionRecord> LibraryMeeting::TranscriptionRecord::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> audioArtifactID = fields::uuid(*object, "audioArtifactID");
    const fields::Field<std::int64_t> segment = fields::wholeNumber(*object, "segment");
    const fields::Field<Timestamp> recordedAt = fields::date(*object, "recordedAt");
    if (!audioArtifactID.present() || segment.wrong() || recordedAt.wrong()) {
        return std::nullopt;
    }
    return TranscriptionRecord{audioArtifactID.value, segment.optional(), recordedAt.optional()};
}

std::optional<LibraryMeeting::EvidenceLink> LibraryMeeting::EvidenceLink::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<std::string_view> claimKey = fields::text(*object, "claimKey");
    const fields::Field<UUID> segmentID = fields::uuid(*object, "segmentID");
    const fields::Field<Timestamp> confirmedAt = fields::date(*object, "confirmedAt");
    const fields::Field<Timestamp> orphanedAt = fields::date(*object, "orphanedAt");
    if (!claimKey.present() || !segmentID.present() || confirmedAt.wrong() || orphanedAt.wrong()) {
        return std::nullopt;
    }
    return EvidenceLink{std::string(claimKey.value), segmentID.value, confirmedAt.optional(), orphanedAt.optional(),
                        object->find("confirmedByAssistant").has_value()};
}

std::optional<LibraryMeeting::Attachment> LibraryMeeting::Attachment::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    const fields::Field<std::string_view> displayName = fields::text(*object, "displayName");
    if (!id.present() || !displayName.present()) {
        return std::nullopt;
    }
    Attachment attachment{id.value, std::string(displayName.value), std::nullopt, std::nullopt};
    if (!optionalText(*object, "caption", attachment.caption) ||
        !optionalText(*object, "extractedText", attachment.extractedText)) {
        return std::nullopt;
    }
    return attachment;
}

std::optional<LibraryMeeting::Question::Source> LibraryMeeting::Question::Source::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    Source source;
    const fields::Field<UUID> segmentID = fields::uuid(*object, "segmentID");
    const fields::Field<double> meetingSeconds = fields::number(*object, "meetingSeconds");
    if (!optionalText(*object, "kind", source.kind) || !optionalText(*object, "title", source.title) ||
        !optionalText(*object, "excerpt", source.excerpt) || segmentID.wrong() || meetingSeconds.wrong()) {
        return std::nullopt;
    }
    source.segmentID = segmentID.optional();
    source.meetingSeconds = meetingSeconds.optional();
    return source;
}

std::optional<LibraryMeeting::Question> LibraryMeeting::Question::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    const fields::Field<std::string_view> question = fields::text(*object, "question");
    const fields::Field<std::string_view> answer = fields::text(*object, "answer");
    if (!id.present() || question.wrong() || answer.wrong()) {
        return std::nullopt;
    }
    // An "askedAt" of another type is ignored: the question is still read, without a time.
    return Question{id.value, fields::date(*object, "askedAt").optional(), std::string(question.valueOr("")),
                    std::string(answer.valueOr("")), nestedList<Source>(*object, "sources")};
}

std::optional<LibraryMeeting::SpeakerAnalysis::Turn> LibraryMeeting::SpeakerAnalysis::Turn::fromJSON(
    JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<std::string_view> speakerID = fields::text(*object, "speakerID");
    const fields::Field<double> startSeconds = fields::number(*object, "startSeconds");
    const fields::Field<double> endSeconds = fields::number(*object, "endSeconds");
    if (!speakerID.present() || !startSeconds.present() || !endSeconds.present()) {
        return std::nullopt;
    }
    return Turn{std::string(speakerID.value), startSeconds.value, endSeconds.value};
}

std::optional<LibraryMeeting::SpeakerAnalysis> LibraryMeeting::SpeakerAnalysis::fromJSON(JSONElement element) {
    const std::optional<JSONObject> object = objectOf(element);
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> audioArtifactID = fields::uuid(*object, "audioArtifactID");
    if (!audioArtifactID.present()) {
        return std::nullopt;
    }
    return SpeakerAnalysis{audioArtifactID.value, nestedList<Turn>(*object, "turns")};
}

}  // namespace nolt
