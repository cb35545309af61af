// The readable note of a meeting bundle.
#include "core/storage/MeetingArchive.h"

#include "core/notes/EvidenceReview.h"
#include "core/notes/MeetingQuestionEvidence.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// Timestamp counts seconds from 2001-01-01T00:00:00Z, so 9194 whole days plus 50829 seconds give
// the date beside it. The same date is spelled out in the expected notes, so changing the number
// means changing those strings too.
constexpr Timestamp kCreated{794'412'429};  // 2026-03-05T14:07:09Z
const UUID kMeeting = UUID::parse("6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B").value();

// The id and creation time are fixed so that the tests can write the head of the note out
// literally. A random id would make whole-note comparison impossible.
Meeting titled(std::string title) {
    Meeting meeting{kCreated};
    meeting.id = kMeeting;
    meeting.title = std::move(title);
    return meeting;
}

// Compares the complete note, so a heading printed for absent notes, recordings or transcript
// would fail here, as would a change in the blank lines between blocks.
TEST(BundleNote, OfAMeetingWithOnlyATitleHasFourBlocks) {
    EXPECT_EQ(MeetingArchive::markdown(titled("Standup")),
              "# Standup\n\n"
              "Nolt meeting ID: `6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B`\n\n"
              "Created: 2026-03-05T14:07:09Z\n\n"
              "The manifest.json file holds the editable meeting record, timestamps, and audio links. Some Markdown "
              "readers do not seek to the time in an audio link.\n");
}

// One meeting carries a case for each optional block, and the whole note is compared. This pins
// the order of the blocks as well as the wording of each.
TEST(BundleNote, PlacesEveryBlockOfAFullMeeting) {
    Meeting meeting = titled("Launch review");
    // Passage times in the note are measured from this moment, so the offsets of the recordings
    // below depend on it.
    meeting.startedAt = kCreated;
    meeting.roughNotes = "Ship Friday.";
    // Notes of two spaces are not the same as no notes: the heading appears and the spaces are
    // copied as they are.
    meeting.enhancedNotes = "  ";
    // The recording begins 62.04 s into the meeting. Its passage at 0 s is therefore listed as
    // 62.0s, while the audio link says t=0.0, because a link counts from the start of the file.
    const AudioArtifact microphone{
        .source = AudioArtifact::Source::microphone, .relativePath = "audio/mic.m4a", .recordedAt = kCreated + 62.04};
    // The path is still set, but removedAt decides: the passage gets a remark about the removed
    // audio in place of a link.
    const AudioArtifact removed{.source = AudioArtifact::Source::system,
                                .relativePath = "audio/system.m4a",
                                .recordedAt = kCreated,
                                .removedAt = kCreated + 5000};
    meeting.audio = {microphone, removed};
    // Segments count from 0 and the note counts parts from 1. Segments 0 and 2 have no speech, so
    // parts 1 and 3 are listed and part 2 is not.
    for (const std::int64_t segment : {0, 1, 2}) {
        meeting.transcriptionRecords.push_back(TranscriptionRecord{
            .source = AudioArtifact::Source::microphone, .segment = segment, .noSpeech = segment != 1});
    }
    // The name is printed between backticks, so its own backticks must be replaced or they would
    // end the code span early. `v2` becomes 'v2'.
    meeting.attachments = {MeetingAttachment{.displayName = "Plan `v2`.pdf", .relativePath = "attachments/X.pdf"}};
    const TranscriptSegment pinned{.audioArtifactID = microphone.id,
                                   .source = AudioArtifact::Source::microphone,
                                   .startSeconds = 0,
                                   .text = "We ship."};
    // The random id matches no recording in the meeting. With no recording to add an offset, the
    // passage stays at its own 30 s and is marked as having no audio available.
    const TranscriptSegment gone{.audioArtifactID = UUID::random(),
                                 .source = AudioArtifact::Source::microphone,
                                 .startSeconds = 30,
                                 .text = "Lost."};
    const TranscriptSegment early{
        .audioArtifactID = removed.id, .source = AudioArtifact::Source::system, .startSeconds = 0, .text = "Hello."};
    // Stored in the reverse of meeting order: the passages fall at 62.04, 30 and 0 seconds. A note
    // that kept stored order would fail.
    meeting.transcriptSegments = {pinned, gone, early};
    meeting.pinnedSegmentIDs = {pinned.id};
    meeting.generatedTranscript = "Generated.";
    // An edit that is present but empty still replaces the generated text, which is why the
    // expected note has no plain transcript section.
    meeting.transcriptEdits = "";

    MeetingArchive::NoteServices services;
    // The text depends on the flag, so finding the first variant in the note proves that markdown
    // asks for links to files.
    services.evidenceReview = [](const Meeting&, bool linksToFiles) -> std::optional<std::string> {
        return linksToFiles ? "## Evidence review\n\n- Confirmed: ship Friday" : "without links";
    };
    // An empty optional leaves the block out altogether, heading included.
    services.questionEvidence = [](const Meeting&, bool) { return std::optional<std::string>(); };
    std::vector<UUID> rosterOrder;
    services.speakers = [&](const Meeting&, const std::vector<TranscriptSegment>& ordered) {
        for (const TranscriptSegment& passage : ordered) {
            rosterOrder.push_back(passage.id);
        }
        // Uncertainty outranks a name: Grace is not printed, the passage says the speaker is
        // uncertain. The system passage has no entry and so gets no speaker part.
        return std::unordered_map<UUID, MeetingArchive::PassageSpeaker>{
            {pinned.id, {.uncertain = true, .name = "Grace"}}, {gone.id, {.name = "Ada"}}};
    };

    EXPECT_EQ(MeetingArchive::markdown(meeting, services),
              "# Launch review\n\n"
              "Nolt meeting ID: `6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B`\n\n"
              "Created: 2026-03-05T14:07:09Z\n\n"
              "## My notes\n\nShip Friday.\n\n"
              "## Enhanced notes\n\n  \n\n"
              "## Recording review\n\n"
              "- Microphone \u00B7 part 1: no speech found; review the saved recording.\n"
              "- Microphone \u00B7 part 3: no speech found; review the saved recording.\n\n"
              "## Evidence review\n\n- Confirmed: ship Friday\n\n"
              "## Meeting materials\n\n"
              "- `Plan 'v2'.pdf` \u00B7 [Open file](attachments/X.pdf)\n\n"
              "## Timed transcript\n\n"
              "- system \u00B7 0.0s into meeting \u00B7 Audio removed after transcription\n  Hello.\n"
              "- microphone \u00B7 Ada \u00B7 30.0s into meeting \u00B7 Audio unavailable\n  Lost.\n"
              "- microphone \u00B7 speaker uncertain \u00B7 62.0s into meeting \u00B7 pinned \u00B7 "
              "[Audio](audio/mic.m4a#t=0.0)\n  We ship.\n\n"
              "The manifest.json file holds the editable meeting record, timestamps, and audio links. Some Markdown "
              "readers do not seek to the time in an audio link.\n");
    // The speakers service must receive passages already sorted by meeting time, not in stored
    // order.
    EXPECT_EQ(rosterOrder, (std::vector<UUID>{early.id, gone.id, pinned.id}));
}

// No services are passed here, so the names have to come from the speakers and assignments in the
// meeting itself.
TEST(BundleNote, NamesTheSpeakersOfTheMeetingsRoster) {
    Meeting meeting = titled("Review");
    meeting.startedAt = kCreated;
    const AudioArtifact microphone{
        .source = AudioArtifact::Source::microphone, .relativePath = "audio/mic.m4a", .recordedAt = kCreated};
    meeting.audio = {microphone};
    const TranscriptSegment named{.audioArtifactID = microphone.id,
                                  .source = AudioArtifact::Source::microphone,
                                  .startSeconds = 0,
                                  .endSeconds = 3,
                                  .text = "Grace here."};
    const TranscriptSegment unnamed{.audioArtifactID = microphone.id,
                                    .source = AudioArtifact::Source::microphone,
                                    .startSeconds = 4,
                                    .endSeconds = 6,
                                    .text = "And me."};
    meeting.transcriptSegments = {named, unnamed};
    const MeetingSpeaker grace{.id = UUID::random(), .name = "Grace"};
    meeting.speakers = {grace};
    // Just the first passage is assigned to Grace. The second shares her recording, which must not
    // be enough to give it her name.
    meeting.speakerAssignments = {SpeakerAssignment{.segmentID = named.id, .speakerID = grace.id}};

    const std::string note = MeetingArchive::markdown(meeting);

    EXPECT_NE(note.find("- microphone \u00B7 Grace \u00B7 0.0s into meeting"), std::string::npos) << note;
    // The microphone's own track label tells no speaker apart, so it is left out.
    EXPECT_NE(note.find("- microphone \u00B7 4.0s into meeting"), std::string::npos) << note;
}

// Walks one meeting through three states: generated text alone, edits over generated text, and
// empty edits. In the last the section vanishes and does not fall back to the generated text.
TEST(BundleNote, ShowsTheTranscriptThatIsInForce) {
    Meeting meeting = titled("Notes");
    meeting.generatedTranscript = "Generated text.";
    EXPECT_NE(MeetingArchive::markdown(meeting).find("## Transcript\n\nGenerated text.\n\n"), std::string::npos);
    meeting.transcriptEdits = "Edited text.";
    EXPECT_NE(MeetingArchive::markdown(meeting).find("## Transcript\n\nEdited text.\n\n"), std::string::npos);
    meeting.transcriptEdits = "";
    EXPECT_EQ(MeetingArchive::markdown(meeting).find("## Transcript"), std::string::npos);
}

// The standard services place the answered questions with their sources, and the evidence
// review tells a person's confirmation from one filed at an assistant's request.
TEST(BundleNote, StandardServicesAddAnsweredQuestionsAndEvidence) {
    Meeting meeting = titled("Pricing");
    meeting.startedAt = kCreated;
    const AudioArtifact microphone{
        .source = AudioArtifact::Source::microphone, .relativePath = "audio/mic.m4a", .recordedAt = kCreated};
    meeting.audio = {microphone};
    // The start of 12.34 s shows up in two forms: 00:12 in the question's source and t=12.3 in the
    // audio links.
    const TranscriptSegment said{.audioArtifactID = microphone.id,
                                 .source = AudioArtifact::Source::microphone,
                                 .startSeconds = 12.34,
                                 .endSeconds = 15,
                                 .text = "Pricing stays flat."};
    meeting.transcriptSegments = {said};
    // Each bullet under the heading becomes one claim, in the order written, which the claim
    // indexes below rely on.
    meeting.enhancedNotes = "## Decisions\n- Pricing stays flat.\n- Ship in May.";
    EvidenceLink person = EvidenceLink::make("", said.id, kCreated);
    EvidenceLink assistant = EvidenceLink::make("", said.id, kCreated);
    // Both links name the same passage and differ in this field, which changes the wording from a
    // user's link to an assistant's unchecked one.
    assistant.confirmedByAssistant = "Claude";
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting.enhancedNotes);
    // Stops the test before the two claims are indexed, since reading past the end of the vector
    // would be undefined.
    ASSERT_EQ(claims.size(), 2u);
    person.claimKey = claims[0].key;
    assistant.claimKey = claims[1].key;
    meeting.evidenceLinks = {person, assistant};
    MeetingQuestion question;
    question.question = "What about pricing?";
    question.answer = "It stays flat [1].";
    // The sources come from the real search instead of being built by hand. Exactly one is
    // expected, so the [1] in the answer has a matching entry.
    question.sources = MeetingQuestionEvidence::sources(meeting, "pricing", false);
    ASSERT_EQ(question.sources.size(), 1u);
    meeting.questions = {question};

    const std::string note = MeetingArchive::markdown(meeting);
    // The match runs on into the next heading, so it also proves that the questions follow the
    // evidence review directly.
    EXPECT_NE(
        note.find("## Evidence review\n\n"
                  "- **Decision \u00B7 Linked by user:** Pricing stays flat. \u00B7 [Audio](audio/mic.m4a#t=12.3)\n"
                  "- **Decision \u00B7 Linked by an assistant, not checked by a person:** Ship in May.\n\n"
                  "## Questions about this meeting\n\n"),
        std::string::npos)
        << note;
    // Ending the match at the timed transcript fixes where the question block stops and what comes
    // after it.
    EXPECT_NE(note.find("### What about pricing?\n\nIt stays flat [1].\n\nSources to inspect:\n"
                        "1. **Transcript \u00B7 00:12 \u00B7 microphone:** Pricing stays flat. \u00B7 "
                        "[Audio](audio/mic.m4a#t=12.3)\n\n## Timed transcript"),
              std::string::npos)
        << note;
}

}  // namespace
}  // namespace nolt
