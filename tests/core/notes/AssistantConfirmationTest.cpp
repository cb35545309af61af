// A statement confirmed at an assistant's request is never counted as a person's confirmation,
// and every reader that marks statements says an assistant confirmed it.
#include "core/notes/EvidenceReview.h"
#include "core/notes/MeetingBrief.h"
#include "core/notes/MeetingExport.h"
#include "core/notes/NoteEvidence.h"
#include "core/notes/ProjectHistory.h"

#include "NotesTestMeetings.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using Document = MeetingExportDocument;

// A meeting with one decision whose only evidence link was confirmed by an assistant. Tests add a
// person's confirmation when they need to see the outcome change.
struct AssistantConfirmed {
    Meeting meeting{Timestamp(100)};
    AudioArtifact mic = test::recording();
    // Built from the recording above, so the two members must stay declared in this order.
    TranscriptSegment said = test::passage(mic, 42, "We ship on Friday.");

    AssistantConfirmed() {
        meeting.title = "Launch sync";
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
        meeting.audio = {mic};
        meeting.transcriptSegments = {said};
        // The claim is derived from the enhanced notes, so those must be assigned before this
        // line; with empty notes there would be no first claim to take.
        EvidenceLink link = test::link(claim().key, said);
        // This field alone separates the link from the one personConfirms adds, since both use the
        // same claim key and passage.
        link.confirmedByAssistant = "Claude";
        meeting.evidenceLinks = {link};
    }
    EvidenceClaim claim() const { return NoteEvidence::claims(meeting.enhancedNotes).at(0); }
    // Adds a second link and leaves the assistant's in place, so the tests also cover a statement
    // that has both.
    void personConfirms() { meeting.evidenceLinks.push_back(test::link(claim().key, said)); }
};

// The leading space separates the mark from the statement, because runs are joined without one.
const Document::Run kAssistantRun{" " + std::string(NoteEvidence::assistantMark), false, true};

TEST(AssistantConfirmationTest, EvidenceRulesNeverCountItAsAPersonsCheck) {
    AssistantConfirmed fixture;
    // Accepts every passage, so a missing recording cannot be the reason that a confirmation is
    // refused below.
    const auto playable = [](const TranscriptSegment&) { return true; };
    EXPECT_TRUE(NoteEvidence::liveLinks(fixture.meeting).empty());
    EXPECT_FALSE(NoteEvidence::confirmedSegment(fixture.claim(), fixture.meeting, playable));
    EXPECT_FALSE(EvidenceReview::isConfirmed(fixture.claim(), fixture.meeting, playable));
    EXPECT_TRUE(NoteEvidence::confirmedByAssistant(fixture.claim(), fixture.meeting));

    // An orphaned link no longer earns even the assistant's mark. It is restored afterwards so
    // that the next step starts from a valid link.
    fixture.meeting.evidenceLinks[0].orphanedAt = Timestamp(5);
    EXPECT_FALSE(NoteEvidence::confirmedByAssistant(fixture.claim(), fixture.meeting));
    fixture.meeting.evidenceLinks[0].orphanedAt.reset();
    fixture.personConfirms();
    // The meeting now holds two links, but just the person's counts as live.
    EXPECT_EQ(NoteEvidence::liveLinks(fixture.meeting).size(), 1u);
    EXPECT_EQ(NoteEvidence::confirmedSegment(fixture.claim(), fixture.meeting, playable), fixture.said);
}

TEST(AssistantConfirmationTest, ExportsMarkItAsTheAssistants) {
    AssistantConfirmed fixture;
    const Document notes = MeetingExport::notes(fixture.meeting, {.includeTranscript = false});
    // Stops here if the document is too short, because a block is read at index 3 below.
    ASSERT_GE(notes.blocks.size(), 4u);
    // The compared text is 22 characters long. The statement is still counted as unverified
    // despite the assistant's link.
    EXPECT_EQ(std::get<Document::Paragraph>(notes.blocks[0]).runs[0].text.substr(0, 22), "1 unverified statement");
    EXPECT_EQ(notes.blocks[3], (Document::Block{Document::Bullet{{{"Ship on Friday."}, kAssistantRun}, 0}}));

    const Document confirmed = MeetingExport::confirmedNotes(fixture.meeting, {}, {});
    // The export of confirmed notes puts the statement under not verified, yet still lists it with
    // the assistant's mark.
    EXPECT_EQ(confirmed.subtitle, "Confirmed by a person: 0 \u00B7 Not verified: 1");
    EXPECT_NE(
        std::find(confirmed.blocks.begin(), confirmed.blocks.end(),
                  Document::Block{Document::Bullet{{{"Decision: ", true}, {"Ship on Friday."}, kAssistantRun}, 0}}),
        confirmed.blocks.end());

    fixture.personConfirms();
    // Once a person confirms, their mark replaces the assistant's. The passage starts at 42
    // seconds, hence 00:42.
    const Document checked = MeetingExport::notes(fixture.meeting, {.includeTranscript = false});
    EXPECT_NE(checked.markdown().find("- Ship on Friday. _\u2713 confirmed 00:42 (Mic)_"), std::string::npos)
        << checked.markdown();
}

TEST(AssistantConfirmationTest, EvidenceReviewBriefAndHistoryAgree) {
    AssistantConfirmed fixture;
    EXPECT_EQ(EvidenceReview::markdown(fixture.meeting, true),
              "## Evidence review\n\n- **Decision \u00B7 Linked by an assistant, not checked by a person:** Ship on "
              "Friday.");

    MeetingBrief::Subject subject;
    subject.title = "Launch sync";
    subject.start = Timestamp(1000);
    const auto playable = [](const Meeting&, const TranscriptSegment&) { return true; };
    const MeetingBrief brief = MeetingBrief::build(subject, MeetingList::of({fixture.meeting}), playable);
    // A brief without text becomes an empty string, so the search fails with a message and nothing
    // absent is dereferenced.
    const std::string markdown = brief.markdown().value_or("");
    EXPECT_NE(markdown.find("- Ship on Friday. _(" + std::string(NoteEvidence::assistantMark) + ")_ \u2014"),
              std::string::npos)
        << markdown;

    ProjectHistory::Scope::Meetings everyone;
    everyone.ids.insert(fixture.meeting.id);
    // History is stricter than the brief: the brief shows the statement with a mark, while history
    // leaves it out until a person has confirmed it.
    EXPECT_TRUE(ProjectHistory::build({everyone}, MeetingList::of({fixture.meeting}), {}, playable).entries.empty());
    fixture.personConfirms();
    EXPECT_EQ(ProjectHistory::build({everyone}, MeetingList::of({fixture.meeting}), {}, playable).entries.size(), 1u);
}

}  // namespace
}  // namespace nolt
