// The read-only, fault-tolerant view of one stored meeting document (meeting.json) that every
// reader outside the app's meeting store works with: the library reader builds it, the index
// writer turns it into rows, and the assistant tools, intents and the ask engine read it.
//
// It reads only the keys those readers need and is built only by decoding, never written back.
// Its tolerance is the point: a document is refused only when it is not a JSON object or has
// no readable "id"; any other damaged value becomes its default, none, or is left out of its
// list, silently (RecordReader's lenient reading). Keys are matched exactly, letter case included.
//
// Plain values: copy freely, read from any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/storage/SpeakerRosterInput.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/transcript/TranscriptLineHeads.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class Meeting;

struct LibraryMeeting {
    // One timed transcript passage; every key is required.
    struct Passage {
        UUID id;
        UUID audioArtifactID;
        std::string source;  // "microphone", "system", "imported" or any other text
        double startSeconds = 0;
        double endSeconds = 0;
        std::string text;

        [[nodiscard]] static std::expected<Passage, JSONError> fromJSON(JSONElement element);
        bool operator==(const Passage&) const = default;
    };

    // One saved recording.
    struct Audio {
        UUID id;
        std::string source = "imported";
        std::string relativePath;  // relative to the meeting's folder
        std::int64_t segment = 0;
        std::optional<Timestamp> recordedAt;
        std::optional<Timestamp> removedAt;
        std::optional<std::string> label;

        [[nodiscard]] static std::expected<Audio, JSONError> fromJSON(JSONElement element);
        bool operator==(const Audio&) const = default;
    };

    // Which recording a transcription belongs to.
    struct TranscriptionRecord {
        UUID audioArtifactID;
        std::optional<std::int64_t> segment;
        std::optional<Timestamp> recordedAt;

        [[nodiscard]] static std::expected<TranscriptionRecord, JSONError> fromJSON(JSONElement element);
        bool operator==(const TranscriptionRecord&) const = default;
    };

    // A person's confirmation of one note statement by one passage.
    struct EvidenceLink {
        std::string claimKey;
        UUID segmentID;
        std::optional<Timestamp> confirmedAt;
        std::optional<Timestamp> orphanedAt;
        // Filed at an assistant's request ("confirmedByAssistant" present): not a person's check.
        bool byAssistant = false;

        [[nodiscard]] static std::expected<EvidenceLink, JSONError> fromJSON(JSONElement element);
        bool operator==(const EvidenceLink&) const = default;
    };

    // A material added to the meeting.
    struct Attachment {
        UUID id;
        std::string displayName;
        std::optional<std::string> caption;
        std::optional<std::string> extractedText;

        [[nodiscard]] static std::expected<Attachment, JSONError> fromJSON(JSONElement element);
        bool operator==(const Attachment&) const = default;
    };

    // A question asked about this meeting, with its stored answer.
    struct Question {
        // One numbered source of the answer; every field is optional.
        struct Source {
            std::optional<std::string> kind;  // "transcript", "editedTranscript", "roughNote", "material", ...
            std::optional<std::string> title;
            std::optional<std::string> excerpt;
            std::optional<UUID> segmentID;
            std::optional<double> meetingSeconds;

            [[nodiscard]] static std::expected<Source, JSONError> fromJSON(JSONElement element);
            bool operator==(const Source&) const = default;
        };

        UUID id;
        std::optional<Timestamp> askedAt;
        std::string question;
        std::string answer;
        std::vector<Source> sources;

        [[nodiscard]] static std::expected<Question, JSONError> fromJSON(JSONElement element);
        bool operator==(const Question&) const = default;
    };

    // The stored diarization of one recording; seconds are within that recording.
    struct SpeakerAnalysis {
        struct Turn {
            std::string speakerID;
            double startSeconds = 0;
            double endSeconds = 0;

            [[nodiscard]] static std::expected<Turn, JSONError> fromJSON(JSONElement element);
            bool operator==(const Turn&) const = default;
        };

        UUID audioArtifactID;
        std::vector<Turn> turns;

        [[nodiscard]] static std::expected<SpeakerAnalysis, JSONError> fromJSON(JSONElement element);
        bool operator==(const SpeakerAnalysis&) const = default;
    };

    using Speaker = SpeakerRosterInput::Person;
    using SpeakerAssignment = SpeakerRosterInput::Assignment;

    UUID id;
    std::string title = "Untitled meeting";
    std::optional<std::string> templateName;  // the stored "template" text, carried unchanged
    Timestamp createdAt;
    std::optional<Timestamp> startedAt;  // the zero point of the meeting clock
    std::optional<Timestamp> endedAt;
    std::optional<Timestamp> modifiedAt;
    std::string roughNotes;
    std::string enhancedNotes;
    // The effective transcript: the person's edits when stored as text (even empty), else the
    // generated transcript when stored (even empty), else the legacy "transcript".
    std::string transcript;
    bool transcriptEdited = false;
    std::vector<Passage> passages;  // stored order
    std::vector<Audio> audio;
    std::vector<TranscriptionRecord> transcriptionRecords;
    std::vector<EvidenceLink> evidenceLinks;
    std::vector<Attachment> attachments;
    std::vector<Question> questions;
    std::vector<SpeakerAnalysis> speakerAnalyses;
    std::vector<Speaker> speakers;
    std::vector<SpeakerAssignment> speakerAssignments;
    std::string captureMode = "macCall";  // any stored text is carried unchanged
    std::vector<std::string> tags;        // normalised, first spelling of each tag
    std::optional<UUID> folderID;

    // The projection of a parsed document; fails only when it is not an object or has no
    // readable "id".
    [[nodiscard]] static std::expected<LibraryMeeting, JSONError> fromJSON(JSONElement element);
    // The projection of a document's bytes; also fails when they are not JSON.
    [[nodiscard]] static std::expected<LibraryMeeting, JSONError> decode(std::string_view bytes);
    // The same, taking the text: it is released once parsed (JSONDocument::parseTaking), so a
    // large document is never held as text beside its parsed form and its projection.
    [[nodiscard]] static std::expected<LibraryMeeting, JSONError> decodeTaking(std::string bytes);
    // The projection of a meeting the app's store read, as fromJSON gives it for the document
    // the meeting was read from, without that document's bytes: a reader that has the meeting at
    // hand need not read and parse its file again. None for a meeting read from an older format
    // or holding records it could not read, where the document says more than the meeting. The
    // store's own defaults stand where a document lacks a value the app always writes (its
    // creation time, its generated transcript, its template) or holds a capture mode this
    // version does not know.
    [[nodiscard]] static std::optional<LibraryMeeting> of(const Meeting& meeting);
    // The same projection holding only the passages the meeting's evidence links name, in
    // stored order, for a reader that takes the rest a piece at a time (passagesOf): a long
    // transcript is then never projected whole beside the meeting.
    [[nodiscard]] static std::optional<LibraryMeeting> outlineOf(const Meeting& meeting);
    // The meeting's passages as `of` projects them, from `first` on, at most `count` of them.
    [[nodiscard]] static std::vector<Passage> passagesOf(const Meeting& meeting, std::size_t first, std::size_t count);

    // The meeting's date: its start, else its creation.
    Timestamp date() const { return startedAt.value_or(createdAt); }

    // The first passage with this id, in stored order.
    const Passage* passage(const UUID& passageID) const;

    // A passage's place on the meeting clock in seconds, never negative: its recording's start
    // relative to the meeting's start when both are known, else the recording's segment number
    // times 600 s; plus the passage's own start. Any passage is accepted, one not in `passages`
    // too.
    double meetingSeconds(const Passage& passage) const;

    // Every passage in meeting-clock order; the earlier stored passage wins a tie.
    std::vector<Passage> orderedPassages() const;

    // The inputs of this meeting's speaker roster, with the user's name passed unchanged.
    SpeakerRosterInput speakerRosterInput(std::optional<std::string> yourName) const;
    // The meeting's speaker roster over those inputs, as the speakers model builds it.
    SpeakerRoster speakerRoster(std::optional<std::string> yourName) const;
    // The sides its transcript text can name, with the names a person reads for them, as
    // MeetingSpeakers::sides gives them for the meeting.
    std::vector<TranscriptLineHeads::Side> sides(std::optional<std::string_view> yourName) const;

    bool operator==(const LibraryMeeting&) const = default;

private:
    // The projection of `of`, with every passage or only the linked ones (outlineOf).
    static std::optional<LibraryMeeting> projection(const Meeting& meeting, bool allPassages);
};

}  // namespace nolt
