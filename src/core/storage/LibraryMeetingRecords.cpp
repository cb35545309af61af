// The element records of the stored meeting projection, each read by its own rule: a field
// whose rule drops the element refuses the record, any other damage leaves a default or none.

#include "core/storage/LibraryMeeting.h"
#include "core/json/JSONObject.h"
#include "core/json/RecordReader.h"

namespace nolt {

// The fields are read one after another with no test between them: a failure stays in the reader
// and comes out of finish(), which yields either the passage or the error. All six fields are
// required, so a passage without "endSeconds", for example, is refused instead of getting a
// default time.
std::expected<LibraryMeeting::Passage, JSONError> LibraryMeeting::Passage::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Passage passage;
    reader.required("id", passage.id);
    reader.required("audioArtifactID", passage.audioArtifactID);
    reader.required("source", passage.source);
    reader.required("startSeconds", passage.startSeconds);
    reader.required("endSeconds", passage.endSeconds);
    reader.required("text", passage.text);
    return std::move(reader).finish(std::move(passage));
}

// Just "id" can refuse a recording. One without "source" or "relativePath" is kept with the
// member's default, and a damaged time or label leaves none.
std::expected<LibraryMeeting::Audio, JSONError> LibraryMeeting::Audio::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Audio audio;
    reader.required("id", audio.id);
    reader.defaulted("source", audio.source);
    reader.defaulted("relativePath", audio.relativePath);
    reader.defaulted("segment", audio.segment);
    reader.lenient("recordedAt", audio.recordedAt);
    reader.lenient("removedAt", audio.removedAt);
    reader.lenient("label", audio.label);
    return std::move(reader).finish(std::move(audio));
}

std::expected<LibraryMeeting::TranscriptionRecord, JSONError> LibraryMeeting::TranscriptionRecord::fromJSON(
    JSONElement element) {
    RecordReader reader(element);
    TranscriptionRecord record;
    reader.required("audioArtifactID", record.audioArtifactID);
    reader.optional("segment", record.segment);
    reader.optional("recordedAt", record.recordedAt);
    return std::move(reader).finish(std::move(record));
}

std::expected<LibraryMeeting::EvidenceLink, JSONError> LibraryMeeting::EvidenceLink::fromJSON(JSONElement element) {
    RecordReader reader(element);
    EvidenceLink link;
    reader.required("claimKey", link.claimKey);
    reader.required("segmentID", link.segmentID);
    reader.optional("confirmedAt", link.confirmedAt);
    reader.optional("orphanedAt", link.orphanedAt);
    // Any stored value, null included, marks the assistant's request.
    if (!reader.failed()) {
        // This looks for the key instead of reading a value, because null has to count: a null
        // "confirmedByAssistant" gives true and a missing one false. The failure test comes first,
        // since an element that is no object, such as the number 5, has no members to search.
        link.byAssistant = reader.object().find("confirmedByAssistant").has_value();
    }
    // The flag has to be set before this line, as the link is moved into finish().
    return std::move(reader).finish(std::move(link));
}

// An attachment without a caption or extracted text is still whole; one without "id" or
// "displayName" is refused.
std::expected<LibraryMeeting::Attachment, JSONError> LibraryMeeting::Attachment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Attachment attachment;
    reader.required("id", attachment.id);
    reader.required("displayName", attachment.displayName);
    reader.optional("caption", attachment.caption);
    reader.optional("extractedText", attachment.extractedText);
    return std::move(reader).finish(std::move(attachment));
}

// No field is required here, so even an empty object is read as a source, with its members left as
// they were constructed.
std::expected<LibraryMeeting::Question::Source, JSONError> LibraryMeeting::Question::Source::fromJSON(
    JSONElement element) {
    RecordReader reader(element);
    Source source;
    reader.optional("kind", source.kind);
    reader.optional("title", source.title);
    reader.optional("excerpt", source.excerpt);
    reader.optional("segmentID", source.segmentID);
    reader.optional("meetingSeconds", source.meetingSeconds);
    return std::move(reader).finish(std::move(source));
}

// Just "id" is required: a question without a stored answer is kept, with the default text in its
// place.
std::expected<LibraryMeeting::Question, JSONError> LibraryMeeting::Question::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Question question;
    reader.required("id", question.id);
    reader.defaulted("question", question.question);
    reader.defaulted("answer", question.answer);
    // An "askedAt" of another type is ignored: the question is still read, without a time.
    reader.lenient("askedAt", question.askedAt);
    // Source::fromJSON reads the elements one by one, and damage among them does not refuse the
    // question itself.
    reader.lenientList("sources", question.sources, &Source::fromJSON);
    return std::move(reader).finish(std::move(question));
}

// A turn needs its speaker and both times; one that lacks any of the three is refused instead of
// being placed at a default time.
std::expected<LibraryMeeting::SpeakerAnalysis::Turn, JSONError> LibraryMeeting::SpeakerAnalysis::Turn::fromJSON(
    JSONElement element) {
    RecordReader reader(element);
    Turn turn;
    reader.required("speakerID", turn.speakerID);
    reader.required("startSeconds", turn.startSeconds);
    reader.required("endSeconds", turn.endSeconds);
    return std::move(reader).finish(std::move(turn));
}

// The analysis must name its recording, whereas the turns are read leniently, so a damaged turn
// does not cost the whole analysis.
std::expected<LibraryMeeting::SpeakerAnalysis, JSONError> LibraryMeeting::SpeakerAnalysis::fromJSON(
    JSONElement element) {
    RecordReader reader(element);
    SpeakerAnalysis analysis;
    reader.required("audioArtifactID", analysis.audioArtifactID);
    reader.lenientList("turns", analysis.turns, &Turn::fromJSON);
    return std::move(reader).finish(std::move(analysis));
}

}  // namespace nolt
