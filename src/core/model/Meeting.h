// The stored record of one meeting: identity and title, dates, note preset and note template,
// the person's rough notes, the AI notes, the transcript and every record kept with it
// (passages, edits, transcription records, speakers, evidence, questions, recordings,
// materials, usage, origins, consent, calendar snapshot, tags, folder), the per-field change
// stamps used for merging, and whatever a document holds that this version does not
// understand. The library keeps one "meeting.json" per meeting; the library storage reads and
// writes the file, this record fixes its content.
//
// Forward-compatible (RecordCoding.h): unknown keys are kept and written back first; list
// elements that cannot be read are kept in `unreadableRecords` and written back after the
// readable ones; single sub-records that cannot be read (a consent record, the folder, the
// calendar snapshot, ...) are kept raw and written back until assigned (PreservedOptional.h).
// A document without "schemaVersion", or below 2, is version 1 and is read through its legacy
// transcript keys; it is written with the larger of the version read and 2. "state" and
// "error" are device-local: read from older documents, never written.
//
// Invariants kept by the accessors: tags are always normalised (MeetingTags.h); assigning the
// preset drops a kept unknown preset text; assigning the note template, also to none, drops a
// kept unreadable one; the transcript is `transcriptEdits` when present, else
// `generatedTranscript`.
//
// A plain value: copying copies everything; any thread, one at a time per copy.
#pragma once

#include "core/model/EvidenceLink.h"
#include "core/model/FollowUpDetails.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/CaptureRunSummary.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/PreservedOptional.h"
#include "core/json/RecordCoding.h"
#include "core/json/SchemaVersion.h"
#include "core/model/AIUsageRecord.h"
#include "core/model/AudioArtifact.h"
#include "core/model/BenchmarkResult.h"
#include "core/model/ImportProvenance.h"
#include "core/model/MeetingAttachment.h"
#include "core/model/MeetingAttendee.h"
#include "core/model/MeetingCalendarEvent.h"
#include "core/model/MeetingCaptureMode.h"
#include "core/model/MeetingLegacyServices.h"
#include "core/model/MeetingQuestion.h"
#include "core/model/MeetingTemplate.h"
#include "core/model/ModelDefaults.h"
#include "core/model/ModelChoice.h"
#include "core/model/NoteSyncBase.h"
#include "core/model/NoteTemplate.h"
#include "core/model/NoteWritingPlan.h"
#include "core/model/RecordTombstone.h"
#include "core/model/RecorderCaptureOrigin.h"
#include "core/model/TranscriptSegment.h"
#include "core/model/TranscriptionLanguage.h"
#include "core/model/StoryChapter.h"
#include "core/model/AudioRetentionOverride.h"
#include "core/model/ConsentRecord.h"
#include "core/model/MeetingSpeaker.h"
#include "core/model/SpeakerAnalysis.h"
#include "core/model/SpeakerAssignment.h"
#include "core/model/MeetingTermCorrection.h"
#include "core/model/MeetingTermNote.h"
#include "core/model/MomentMarker.h"
#include "core/model/PassageIssue.h"
#include "core/model/PassageRevision.h"
#include "core/model/TranscriptionRecord.h"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

// How a meeting document is read beyond its own content.
struct MeetingDecoding {
    // The time of reading, given to a document without "createdAt"; the current time when absent.
    std::optional<Timestamp> readingTime;
    // For version 1 documents; none unless the reader hands them in.
    MeetingLegacyServices legacy;
};

class Meeting {
public:
    // The device-local life-cycle state, stored as the same words.
    enum class State { draft, recording, ready, processing, failed };
    static std::string_view stateText(State state);
    // The state a text names, or nothing.
    static std::optional<State> stateFromText(std::string_view text);

    static constexpr std::string_view untitled = ModelDefaults::Meeting::title;
    // The document's key of its transcript segments, most of a long meeting's document.
    static constexpr std::string_view segmentsKey = "transcriptSegments";

    // A new meeting: a random identifier, version 2, "Untitled meeting", preset general,
    // created now, draft, captured as a call on this machine, everything else empty.
    Meeting();
    explicit Meeting(Timestamp createdAt);

    // Reads a meeting document, or fails with the first error met: a missing or unreadable
    // "id", a present value of a strict field of the wrong type, a wrongly typed legacy
    // transcript key of a version 1 document, or a lossy list key holding something other than
    // a list. Everything else unreadable gives the field's default or is kept raw.
    [[nodiscard]] static std::expected<Meeting, JSONError> fromJSON(JSONElement element,
                                                                    const MeetingDecoding& decoding);
    [[nodiscard]] static std::expected<Meeting, JSONError> fromJSON(JSONElement element);
    // Writes the document's object; fails (through the writer) only when it refuses a value.
    void toJSON(JSONWriter& writer) const;

    bool operator==(const Meeting&) const = default;

    // --- Stored fields, in the document's order ------------------------------------------------

    UUID id;
    // The format version of the document read; written as at least SchemaVersion::current.
    std::int64_t schemaVersion = SchemaVersion::current;
    std::string title{untitled};
    std::optional<std::string> titleSuggestion;

    MeetingTemplate meetingTemplate() const { return template_; }
    // Assigning the preset drops a kept unknown preset text.
    void setMeetingTemplate(MeetingTemplate preset);
    const std::optional<NoteTemplate>& noteTemplate() const { return noteTemplate_; }
    // Assigning the note template (or none) drops a kept unreadable one.
    void setNoteTemplate(std::optional<NoteTemplate> noteTemplate);

    Timestamp createdAt;
    std::optional<Timestamp> startedAt;
    std::optional<Timestamp> endedAt;
    std::optional<Timestamp> modifiedAt;
    // Device identifier of the installation that made the last change.
    std::optional<std::string> modifiedBy;
    // Change stamps for merging: a field's JSON key to the time of its last change.
    std::map<std::string, Timestamp, std::less<>> fieldModifiedAt;
    State state = State::draft;
    MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer;
    std::string roughNotes;
    // The transcript as transcription produced it.
    std::string generatedTranscript;
    // The person's edited transcript, present only while an edit exists.
    std::optional<std::string> transcriptEdits;
    std::vector<TranscriptSegment> transcriptSegments;
    std::vector<PassageRevision> passageRevisions;
    std::vector<MeetingTermCorrection> termCorrections;
    std::vector<MeetingTermNote> termNotes;
    std::vector<PassageIssue> passageIssues;
    std::vector<SpeakerAnalysis> speakerAnalyses;
    std::vector<TranscriptionRecord> transcriptionRecords;
    std::vector<UUID> pinnedSegmentIDs;
    // The AI notes (Markdown).
    std::string enhancedNotes;
    std::vector<EvidenceLink> evidenceLinks;
    std::vector<std::string> completedFollowUpKeys;
    std::vector<FollowUpDetails> followUpDetails;
    // The saved recordings, removed ones included.
    std::vector<AudioArtifact> audio;
    std::vector<MeetingAttachment> attachments;
    std::vector<StoryChapter> storyChapters;
    std::vector<CaptureRunSummary> captureRuns;
    // Device-local text of the last processing failure.
    std::optional<std::string> error;
    std::optional<ModelChoice> lastModel;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::vector<BenchmarkResult> benchmarks;
    std::vector<MeetingQuestion> questions;
    // Recordings already transcribed.
    std::vector<UUID> transcribedArtifactIDs;
    std::vector<RecordTombstone> tombstones;
    PreservedOptional<RecorderCaptureOrigin> recorderCapture;
    PreservedOptional<ImportProvenance> importedFrom;
    PreservedOptional<std::string> externalImportKey;
    PreservedOptional<std::string> externalImportSource;
    PreservedOptional<NoteSyncBase> syncBase;
    PreservedOptional<ConsentRecord> consent;
    PreservedOptional<AudioRetentionOverride> audioRetentionOverride;
    PreservedOptional<TranscriptionLanguage> transcriptionLanguage;
    std::vector<AIUsageRecord> aiUsage;
    std::vector<MomentMarker> momentMarkers;
    std::vector<MeetingSpeaker> speakers;
    std::vector<SpeakerAssignment> speakerAssignments;
    PreservedOptional<MeetingCalendarEvent> calendarEvent;
    std::vector<MeetingAttendee> attendees;

    const std::vector<std::string>& tags() const { return tags_; }
    // Stores the normalised list (MeetingTags::normalize).
    void setTags(const std::vector<std::string>& tags);

    // The library folder the meeting is filed in.
    PreservedOptional<UUID> folderID;

    // The stored "template" text when it names no preset of this version.
    const std::optional<std::string>& unknownTemplate() const { return unknownTemplate_; }
    // The stored "noteTemplate" value when it could not be read as a note template (null kept).
    const std::optional<JSONValue>& unreadableNoteTemplate() const { return unreadableNoteTemplate_; }

    UnknownFields unknownFields;
    UnreadableRecords unreadableRecords;

    // --- The transcript text ---------------------------------------------------------------

    // `transcriptEdits` when present, else `generatedTranscript`.
    const std::string& transcript() const { return transcriptEdits ? *transcriptEdits : generatedTranscript; }
    // Stores an edit.
    void setTranscript(std::string text) { transcriptEdits = std::move(text); }
    bool transcriptUserEdited() const { return transcriptEdits.has_value(); }
    // False removes the edit; true starts one from the generated transcript unless one exists.
    void setTranscriptUserEdited(bool edited);

    // Fills `claimText` and `claimKind` of the evidence links that lack a statement text, from
    // the statements of the current AI notes with the link's key. Parses nothing when every
    // link has its text.
    void snapshotEvidenceClaims(const EvidenceClaimsFunction& claims);

    // --- Derived values and operations -----------------------------------------------------

    // The recordings not removed, in stored order.
    std::vector<AudioArtifact> availableAudio() const;
    // The note template in force: the meeting's note template, while its base preset text is
    // the meeting's preset text and the preset was not changed after it (by the "template"
    // and "noteTemplate" change stamps); null otherwise. Points into this meeting.
    const NoteTemplate* activeNoteTemplate() const;
    // The active note template's display title, else the preset's title.
    std::string chosenTemplateTitle() const;
    // The active note template's outline cut to 10,000 characters, else the preset's outline.
    std::string chosenTemplateOutline() const;
    // The plan of the active note template, else of the preset.
    NoteWritingPlan writingPlan() const;
    // Switches to a preset: no note template, no kept texts.
    void useTemplate(MeetingTemplate preset);
    // Switches to a note template: its base (and kept base text) becomes the preset.
    void useTemplate(const NoteTemplate& noteTemplate);
    // Minutes from `startedAt` (else `createdAt`) to `endedAt` (else `now`); 0 when negative.
    double durationMinutes(Timestamp now) const;
    // Keeps evidence links in step with the notes and passages: a link whose statement left the
    // notes is orphaned at `at` (an earlier orphan time stays); a link whose statement is back,
    // whose passage still exists and has no revision at or after the confirmation, is healed.
    // Does nothing, and parses nothing, without links.
    void refreshEvidenceOrphans(const EvidenceClaimsFunction& claims, Timestamp at);

private:
    struct Uninitialized {};
    explicit Meeting(Uninitialized);

    MeetingTemplate template_ = MeetingTemplate::general;
    std::optional<NoteTemplate> noteTemplate_;
    std::vector<std::string> tags_;
    std::optional<std::string> unknownTemplate_;
    std::optional<JSONValue> unreadableNoteTemplate_;
};

}  // namespace nolt
