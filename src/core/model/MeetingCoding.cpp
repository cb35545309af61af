// Reading and writing the meeting document (Meeting.h).
#include "core/model/Meeting.h"

#include "core/base/SystemClock.h"
#include "core/json/RecordReader.h"
#include "core/model/MeetingTags.h"

#include <algorithm>

namespace nolt {

using RecordCoding::encodeLossyArray;
using RecordCoding::encodeMember;
using RecordCoding::hasLossyContent;

namespace {

// The 59 keys the document knows: its fields' keys and the legacy transcript, state and
// error keys. None of them is ever kept as unknown.
const KnownKeys& meetingKeys() {
    // clang-format off
    static const KnownKeys keys{
        "id",                   "schemaVersion",     "title",
        "titleSuggestion",      "template",          "noteTemplate",
        "createdAt",            "startedAt",         "endedAt",
        "modifiedAt",           "modifiedBy",        "fieldModifiedAt",
        "captureMode",          "roughNotes",        "generatedTranscript",
        "transcriptEdits",      "transcriptSegments", "passageRevisions",
        "termCorrections",      "termNotes",         "passageIssues",
        "speakerAnalyses",      "transcriptionRecords", "pinnedSegmentIDs",
        "enhancedNotes",        "evidenceLinks",     "completedFollowUpKeys",
        "followUpDetails",      "audio",             "attachments",
        "storyChapters",        "captureRuns",       "lastModel",
        "inputTokens",          "outputTokens",      "benchmarks",
        "questions",            "transcribedArtifactIDs", "tombstones",
        "recorderCapture",      "importedFrom",      "externalImportKey",
        "externalImportSource", "syncBase",          "consent",
        "audioRetentionOverride", "transcriptionLanguage", "aiUsage",
        "momentMarkers",        "speakers",          "speakerAssignments",
        "calendarEvent",        "attendees",         "tags",
        "folderID",             "transcript",        "transcriptUserEdited",
        "state",                "error",
    };
    // clang-format on
    return keys;
}

// Writes a lossy list only when it has readable or kept raw elements.
template <class T>
void encodeLossyArrayWhenNotEmpty(JSONWriter& writer, std::string_view key, const std::vector<T>& records,
                                  const UnreadableRecords& unreadable) {
    // `unreadable` is looked up under the list's key, so a list with no readable record but one
    // element kept raw is still written. Testing the vector alone would lose that element.
    if (hasLossyContent(records, unreadable, key)) {
        encodeLossyArray(writer, key, records, unreadable);
    }
}

// About the size of the meeting's document: its long texts (the transcript twice, as itself and
// as the legacy key) and its passages, which make nearly all of a long meeting's bytes.
std::size_t approximateDocumentBytes(const Meeting& meeting) {
    // A passage's two identifiers, track, times and keys.
    constexpr std::size_t kPassageBytes = 200;
    // Feeds only the reserve call in toJSON, so it needs to be near the real size, not exact.
    // 1,000 passages of 60 bytes add 1,000 × 260 = 260,000 bytes.
    std::size_t bytes = meeting.roughNotes.size() + meeting.enhancedNotes.size() + meeting.generatedTranscript.size() +
                        meeting.transcript().size();
    for (const TranscriptSegment& segment : meeting.transcriptSegments) bytes += kPassageBytes + segment.text.size();
    return bytes;
}

}  // namespace

std::expected<Meeting, JSONError> Meeting::fromJSON(JSONElement element) {
    // Decodes with a default MeetingDecoding, for callers that bring neither a reading time nor
    // legacy helpers of their own.
    return fromJSON(element, MeetingDecoding());
}

// Fills the meeting field by field and settles the transcript last, because that step depends on
// schemaVersion and, for legacy documents, on transcriptionRecords. The kind of read chosen for a
// field decides what a bad value does: it can fail the whole document, fall back to a default, or
// be kept raw so that toJSON can write it back.
std::expected<Meeting, JSONError> Meeting::fromJSON(JSONElement element, const MeetingDecoding& decoding) {
    RecordReader reader(element);
    // Not Meeting(): its random identifier and clock reading would only be replaced.
    Meeting meeting{Uninitialized{}};
    // Set before the defaulted reads, whose target keeps its value when the key is absent. A
    // document without "schemaVersion" therefore takes the legacy branch at the end, and one
    // without "createdAt" gets the time of reading.
    meeting.schemaVersion = SchemaVersion::legacy;
    // A caller that passes readingTime gets a repeatable result; the clock is read only without
    // it.
    meeting.createdAt = decoding.readingTime ? *decoding.readingTime : SystemClock().now();
    // One store serves all the lossy lists that keep their raw elements. toJSON looks them up
    // under the same keys, so a list's key must be identical in both functions.
    UnreadableRecords& unreadable = meeting.unreadableRecords;

    reader.required("id", meeting.id);
    reader.defaulted("schemaVersion", meeting.schemaVersion);
    reader.defaulted("title", meeting.title);
    reader.lenient("captureMode", meeting.captureMode, MeetingCaptureMode(MeetingCaptureMode::thisComputer));
    // Read as plain text first, so a template name this program does not know is no error. It goes
    // to unknownTemplate_, while template_ keeps its initial value, and toJSON writes the unknown
    // name back.
    std::optional<std::string> templateText;
    reader.optional("template", templateText);
    if (templateText) {
        if (std::optional<MeetingTemplate> preset = MeetingTemplate::fromRawValue(*templateText)) {
            meeting.template_ = *preset;
        } else {
            meeting.unknownTemplate_ = std::move(templateText);
        }
    }
    // The object is searched directly here instead of through one of the reader's own reads, so an
    // earlier failure has to be checked by hand.
    if (!reader.failed()) {
        if (const std::optional<JSONElement> stored = reader.object().find("noteTemplate")) {
            // Three outcomes are kept apart: an absent key sets neither member, a readable value
            // sets noteTemplate_, and an unreadable one sets unreadableNoteTemplate_. A bad note
            // template therefore does not fail the meeting.
            std::expected<NoteTemplate, JSONError> noteTemplate = NoteTemplate::fromJSON(*stored);
            if (noteTemplate) {
                meeting.noteTemplate_ = std::move(*noteTemplate);
            } else {
                // A JSON null is kept too, and written back as null.
                meeting.unreadableNoteTemplate_ = stored->toValue();
            }
        }
    }
    reader.defaulted("createdAt", meeting.createdAt);
    reader.optional("startedAt", meeting.startedAt);
    reader.optional("endedAt", meeting.endedAt);
    reader.optional("modifiedAt", meeting.modifiedAt);
    reader.optional("modifiedBy", meeting.modifiedBy);
    reader.defaulted("fieldModifiedAt", meeting.fieldModifiedAt);
    // A missing, unreadable or unrecognised state becomes draft. toJSON writes neither "state" nor
    // "error", so both are taken from documents that carry them but do not last through a rewrite.
    std::optional<std::string> stateText;
    reader.lenient("state", stateText);
    meeting.state = stateText ? stateFromText(*stateText).value_or(State::draft) : State::draft;
    reader.lenient("error", meeting.error);
    reader.defaulted("roughNotes", meeting.roughNotes);
    // Elements that cannot be read go to `unreadable` instead of failing the document, as with the
    // other lossy lists below.
    reader.lossy(segmentsKey, meeting.transcriptSegments, unreadable);
    reader.lossy("passageRevisions", meeting.passageRevisions, unreadable);
    reader.lossy("termCorrections", meeting.termCorrections, unreadable);
    reader.lossy("termNotes", meeting.termNotes, unreadable);
    reader.lossy("passageIssues", meeting.passageIssues, unreadable);
    reader.lossy("speakerAnalyses", meeting.speakerAnalyses, unreadable);
    reader.lossy("transcriptionRecords", meeting.transcriptionRecords, unreadable);
    reader.defaulted("pinnedSegmentIDs", meeting.pinnedSegmentIDs);
    reader.defaulted("enhancedNotes", meeting.enhancedNotes);
    reader.optional("titleSuggestion", meeting.titleSuggestion);
    reader.lossy("evidenceLinks", meeting.evidenceLinks, unreadable);
    reader.defaulted("completedFollowUpKeys", meeting.completedFollowUpKeys);
    reader.lossy("followUpDetails", meeting.followUpDetails, unreadable);
    reader.lossy("audio", meeting.audio, unreadable);
    reader.lossy("attachments", meeting.attachments, unreadable);
    reader.lossy("storyChapters", meeting.storyChapters, unreadable);
    reader.lossy("captureRuns", meeting.captureRuns, unreadable);
    reader.optional("lastModel", meeting.lastModel);
    reader.optional("inputTokens", meeting.inputTokens);
    reader.optional("outputTokens", meeting.outputTokens);
    reader.lossy("benchmarks", meeting.benchmarks, unreadable);
    reader.lossy("questions", meeting.questions, unreadable);
    reader.defaulted("transcribedArtifactIDs", meeting.transcribedArtifactIDs);
    reader.lossy("tombstones", meeting.tombstones, unreadable);
    // No `unreadable` store is passed to the preserved reads: what has to be written back is held
    // by the field itself, which toJSON asks to encode itself.
    reader.preserved("recorderCapture", meeting.recorderCapture);
    reader.preserved("importedFrom", meeting.importedFrom);
    reader.preserved("externalImportKey", meeting.externalImportKey);
    reader.preserved("externalImportSource", meeting.externalImportSource);
    reader.preserved("syncBase", meeting.syncBase);
    reader.preserved("consent", meeting.consent);
    reader.preserved("audioRetentionOverride", meeting.audioRetentionOverride);
    reader.preserved("transcriptionLanguage", meeting.transcriptionLanguage);
    reader.lossy("aiUsage", meeting.aiUsage, unreadable);
    reader.lossy("momentMarkers", meeting.momentMarkers, unreadable);
    reader.lossy("speakers", meeting.speakers, unreadable);
    reader.lossy("speakerAssignments", meeting.speakerAssignments, unreadable);
    reader.preserved("calendarEvent", meeting.calendarEvent);
    reader.lossy("attendees", meeting.attendees, unreadable);
    // Checked by hand again, because the tags are decoded from the object without going through
    // the reader.
    if (!reader.failed()) {
        // Elements that are no texts are dropped, and a key that holds no list gives none.
        UnreadableRecords dropped;
        // The local `dropped` is thrown away, so unreadable tags do not reach
        // meeting.unreadableRecords and, unlike the elements of the other lists, are not written
        // back.
        std::expected<std::optional<std::vector<std::string>>, JSONError> tags =
            RecordCoding::decodeLossyArray<std::string>(reader.object(), "tags", dropped);
        // Two things are tested: that decoding did not fail, and that the key gave a list at all.
        // Otherwise tags_ keeps its initial value and the meeting still loads.
        if (tags && *tags) {
            meeting.tags_ = MeetingTags::normalize(**tags);
        }
    }
    reader.preserved("folderID", meeting.folderID);
    // Takes the keys outside meetingKeys(). The legacy keys are in that set, so they cannot return
    // through the unknown fields and clash with the pair toJSON writes.
    reader.unknownFields(meetingKeys(), meeting.unknownFields);

    // Documents from this version on store the generated text and the edits separately. The legacy
    // "transcript" pair is ignored for them, even though toJSON writes it.
    if (meeting.schemaVersion >= SchemaVersion::current) {
        reader.defaulted("generatedTranscript", meeting.generatedTranscript);
        reader.optional("transcriptEdits", meeting.transcriptEdits);
    } else {
        // A legacy document has one text and a flag, so the text must be assigned to one of the
        // two current fields.
        std::string text;
        bool edited = false;
        reader.defaulted("transcript", text);
        reader.defaulted("transcriptUserEdited", edited);
        // Unedited text counts as generated when a transcription record stands behind it, or when
        // it is empty. Unedited text "Hi" without any record becomes transcriptEdits, and so does
        // edited text, even if empty. transcriptionRecords must have been read by now.
        if (!edited && (!meeting.transcriptionRecords.empty() || text.empty())) {
            meeting.generatedTranscript = std::move(text);
        } else {
            meeting.transcriptEdits = std::move(text);
            // Edited text replaced the generated one in the legacy document, so the generated text
            // is rebuilt from the records when the caller supplied a renderer. Without a renderer
            // generatedTranscript keeps its initial value.
            if (!meeting.transcriptionRecords.empty() && decoding.legacy.renderTranscript) {
                meeting.generatedTranscript = decoding.legacy.renderTranscript(meeting, meeting.transcriptionRecords);
            }
        }
        // Comes after the transcript is settled and runs for legacy documents only, with the
        // helper the caller supplied.
        meeting.snapshotEvidenceClaims(decoding.legacy.evidenceClaims);
    }
    // The meeting keeps the schema version it was read with; toJSON raises it on writing. A
    // failure in any of the reads above turns the result into an error here.
    return std::move(reader).finish(std::move(meeting));
}

// Writes the current form of the document whatever version was read: separate generated and edited
// texts, plus the legacy pair derived from them. Values that could not be understood on reading
// are written back from where fromJSON kept them.
void Meeting::toJSON(JSONWriter& writer) const {
    const UnreadableRecords& unreadable = unreadableRecords;
    // Reserving before the first write spares a long document repeated growth of the buffer.
    writer.reserve(approximateDocumentBytes(*this));
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, meetingKeys());
    encodeMember(writer, "id", id);
    // A legacy meeting is raised to the current version, as it is now written in that form; with
    // the old number the next read would ignore "generatedTranscript" and "transcriptEdits". A
    // higher version stays as it is, so a newer document is not marked as older.
    encodeMember(writer, "schemaVersion", std::max(schemaVersion, SchemaVersion::current));
    encodeMember(writer, "title", title);
    writer.key("template");
    // The unknown name wins when there is one, because template_ then holds just its initial value
    // and writing that would replace the stored choice.
    writer.string(unknownTemplate_ ? std::string_view(*unknownTemplate_) : template_.rawValue());
    encodeMember(writer, "captureMode", captureMode);
    // A readable note template takes precedence over a kept raw value. With neither, the key is
    // left out, which reads back as no note template.
    if (noteTemplate_) {
        encodeMember(writer, "noteTemplate", *noteTemplate_);
    } else if (unreadableNoteTemplate_) {
        encodeMember(writer, "noteTemplate", *unreadableNoteTemplate_);
    }
    encodeMember(writer, "createdAt", createdAt);
    encodeMember(writer, "startedAt", startedAt);
    encodeMember(writer, "endedAt", endedAt);
    encodeMember(writer, "modifiedAt", modifiedAt);
    encodeMember(writer, "modifiedBy", modifiedBy);
    encodeMember(writer, "fieldModifiedAt", fieldModifiedAt);
    encodeMember(writer, "roughNotes", roughNotes);
    encodeMember(writer, "generatedTranscript", generatedTranscript);
    encodeMember(writer, "transcriptEdits", transcriptEdits);
    // The legacy pair, for older readers.
    encodeMember(writer, "transcript", transcript());
    // Written from the computed value, not from a stored flag. fromJSON looks at this pair only in
    // documents below the current version.
    encodeMember(writer, "transcriptUserEdited", transcriptUserEdited());
    // The plain form is used for lists whose key is written even when they are empty; the
    // WhenNotEmpty form leaves the key out. Both write the elements kept raw under the key.
    encodeLossyArray(writer, segmentsKey, transcriptSegments, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "passageRevisions", passageRevisions, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "termCorrections", termCorrections, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "termNotes", termNotes, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "passageIssues", passageIssues, unreadable);
    encodeLossyArray(writer, "speakerAnalyses", speakerAnalyses, unreadable);
    encodeLossyArray(writer, "transcriptionRecords", transcriptionRecords, unreadable);
    encodeMember(writer, "pinnedSegmentIDs", pinnedSegmentIDs);
    encodeMember(writer, "enhancedNotes", enhancedNotes);
    encodeMember(writer, "titleSuggestion", titleSuggestion);
    encodeLossyArray(writer, "evidenceLinks", evidenceLinks, unreadable);
    // Holds plain values with no raw elements to consider, so testing the list itself is enough.
    if (!completedFollowUpKeys.empty()) {
        encodeMember(writer, "completedFollowUpKeys", completedFollowUpKeys);
    }
    encodeLossyArrayWhenNotEmpty(writer, "followUpDetails", followUpDetails, unreadable);
    encodeLossyArray(writer, "audio", audio, unreadable);
    encodeLossyArray(writer, "attachments", attachments, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "storyChapters", storyChapters, unreadable);
    encodeLossyArray(writer, "captureRuns", captureRuns, unreadable);
    encodeMember(writer, "lastModel", lastModel);
    encodeMember(writer, "inputTokens", inputTokens);
    encodeMember(writer, "outputTokens", outputTokens);
    encodeLossyArray(writer, "benchmarks", benchmarks, unreadable);
    encodeLossyArray(writer, "questions", questions, unreadable);
    encodeMember(writer, "transcribedArtifactIDs", transcribedArtifactIDs);
    encodeLossyArray(writer, "tombstones", tombstones, unreadable);
    // From here to "transcriptionLanguage", and again for "calendarEvent" and "folderID", the
    // field decides what to write, matching the preserved reads in fromJSON.
    recorderCapture.encode(writer, "recorderCapture");
    importedFrom.encode(writer, "importedFrom");
    externalImportKey.encode(writer, "externalImportKey");
    externalImportSource.encode(writer, "externalImportSource");
    syncBase.encode(writer, "syncBase");
    consent.encode(writer, "consent");
    audioRetentionOverride.encode(writer, "audioRetentionOverride");
    transcriptionLanguage.encode(writer, "transcriptionLanguage");
    encodeLossyArrayWhenNotEmpty(writer, "aiUsage", aiUsage, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "momentMarkers", momentMarkers, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "speakers", speakers, unreadable);
    encodeLossyArrayWhenNotEmpty(writer, "speakerAssignments", speakerAssignments, unreadable);
    calendarEvent.encode(writer, "calendarEvent");
    encodeLossyArrayWhenNotEmpty(writer, "attendees", attendees, unreadable);
    // tags_ was normalised on reading, so the list written can differ from the one stored before.
    // If no tag remains, the key disappears.
    if (!tags_.empty()) {
        encodeMember(writer, "tags", tags_);
    }
    folderID.encode(writer, "folderID");
    writer.endObject();
}

}  // namespace nolt
