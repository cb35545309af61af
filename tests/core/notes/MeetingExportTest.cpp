/*
 * Checks how a meeting becomes an export document, in two shapes: `notes`, which holds the whole
 * meeting, and `confirmedNotes`, which splits the statements by whether a person checked them.
 * Both rest on evidence links, which join a statement key, built from the kind and the lower-cased
 * text, to a transcript passage. `confirmedSegments` shows which links count. Expected documents
 * are mostly compared block by block, so the order of sections and the wording of the notices are
 * part of what is tested.
 */
#include "core/notes/MeetingExport.h"

#include "NotesTestMeetings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Document = MeetingExportDocument;
using test::link;
using test::passage;
using test::recording;

// Starts with a full stop because the tests put the count in front of it, as "1 unverified
// statement" or "2 unverified statements".
const std::string kUnverifiedTail =
    ". Nolt generated these notes. Statements marked \u26A0\uFE0E unverified have not been checked against the "
    "recording. A check mark (\u2713) means a person linked the statement to a source passage.";

// Every passage of the microphone track is Ana's; passages in `uncertain` are uncertain.
MeetingExport::SpeakerRoster anaSpeaks(std::set<UUID> uncertain = {}) {
    // The set is captured by copy because the export calls this function after `anaSpeaks` has
    // returned and its parameter is gone.
    return
        [uncertain](const Meeting& meeting, const std::optional<std::string>&, const std::vector<TranscriptSegment>&) {
            MeetingExport::Speakers speakers;
            // Ben never gets a passage. He is listed to show that the subtitle names only people
            // who were heard: it reads "Speakers: Ana".
            speakers.named = {{"Ana", 0}, {"Ben", 0}};
            for (const TranscriptSegment& segment : meeting.transcriptSegments) {
                // Passages from system audio get neither a count nor a name, so the export has to
                // fall back to a label for the track.
                if (segment.source == AudioArtifact::Source::microphone) {
                    ++speakers.named[0].passageCount;
                    speakers.names[segment.id] = "Ana";
                }
            }
            speakers.uncertain = uncertain;
            return speakers;
        };
}

// A meeting with one decision and one passage that supports it. Nothing links the two until
// `confirm` is called, so a test can start from either state.
struct DecisionMeeting {
    Meeting meeting;
    AudioArtifact mic = recording();
    // Declared after `mic` because members are initialised in declaration order and this one reads
    // `mic`. The start of 42 seconds is the 00:42 in the expected marks.
    TranscriptSegment said = passage(mic, 42, "We ship on Friday.");

    DecisionMeeting() {
        meeting.title = "Launch sync";
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
        meeting.audio = {mic};
        meeting.transcriptSegments = {said};
    }
    // Replaces the whole list of links. The key must follow the text of the notes, lower-cased and
    // with its full stop, so a test that changes the notes has to link again.
    void confirm() { meeting.evidenceLinks = {link("decision|ship on friday.|0", said)}; }
};

TEST(MeetingExportTest, EmptyMeetingHasOnlyTitleAndSubtitle) {
    Meeting meeting;
    meeting.title = "Nothing yet";
    const Document document = MeetingExport::notes(meeting, {.dateText = "Monday"});
    // Sections without content leave no heading behind, so the block list is empty.
    EXPECT_EQ(document, (Document{"Nothing yet", "Monday", {}}));
}

TEST(MeetingExportTest, ConfirmedDecisionCarriesItsPassageAndSpeaker) {
    DecisionMeeting fixture;
    fixture.confirm();
    const Document document = MeetingExport::notes(fixture.meeting, {.dateText = "Monday"}, anaSpeaks());
    const Document::Run mark{" \u2713 confirmed 00:42 (Ana)", false, true};
    // The decision appears twice, in the notes and in the list of decisions, with the same mark
    // both times. There is no notice at the top, since no statement is unverified.
    const std::vector<Document::Block> expected = {
        Document::Heading{1, "Enhanced notes"},
        Document::Heading{3, "Decisions"},
        Document::Bullet{{{"Ship on Friday."}, mark}, 0},
        Document::Heading{1, "Decisions and action items"},
        Document::Bullet{{{"Decision: Ship on Friday."}, mark}, 0},
        Document::Heading{1, "Transcript"},
        Document::Quote{"00:42", "Ana", "We ship on Friday."},
    };
    EXPECT_EQ(document.blocks, expected);
    EXPECT_EQ(document.subtitle, "Monday \u00B7 Speakers: Ana");
    const std::string markdown = document.markdown();
    EXPECT_NE(markdown.find("- Ship on Friday. _\u2713 confirmed 00:42 (Ana)_\n"), std::string::npos);
    EXPECT_NE(markdown.find("- Decision: Ship on Friday. _\u2713 confirmed 00:42 (Ana)_\n"), std::string::npos);
}

TEST(MeetingExportTest, UnconfirmedAndFlaggedStatementsAreMarked) {
    DecisionMeeting fixture;
    Document document = MeetingExport::notes(fixture.meeting, {.includeTranscript = false});
    ASSERT_FALSE(document.blocks.empty());
    // The decision is shown in two sections but counts once. The notice takes block 0 and two
    // headings follow, which puts the first bullet at index 3.
    EXPECT_EQ(document.blocks[0],
              (Document::Block{Document::Paragraph{{{"1 unverified statement" + kUnverifiedTail, false, true}}}}));
    EXPECT_EQ(document.blocks[3],
              (Document::Block{Document::Bullet{{{"Ship on Friday."}, {" \u26A0\uFE0E unverified", false, true}}, 0}}));

    fixture.meeting.enhancedNotes = "## Decisions\n- (Not supported by the recording) Ship on Friday.\n- Ship later.";
    // The flag is part of the statement's text, so it is part of the key as well.
    fixture.meeting.evidenceLinks = {link("decision|(not supported by the recording) ship on friday.|0", fixture.said)};
    document = MeetingExport::notes(fixture.meeting, {.includeTranscript = false});
    // The flagged statement is confirmed by a live link, so only the other one counts.
    EXPECT_EQ(document.blocks[0],
              (Document::Block{Document::Paragraph{{{"1 unverified statement" + kUnverifiedTail, false, true}}}}));
    // The flag decides the mark even though the link is live: the reader sees the cross, not a
    // check mark.
    EXPECT_EQ(document.blocks[3],
              (Document::Block{Document::Bullet{{{"(Not supported by the recording) Ship on Friday."},
                                                 {" \u2717 marked not supported by the recording", false, true}},
                                                0}}));

    fixture.meeting.evidenceLinks.clear();
    // Without links, the flagged statement counts as unverified too, so the total becomes 2 and
    // the noun turns plural.
    document = MeetingExport::notes(fixture.meeting, {.includeTranscript = false});
    EXPECT_EQ(std::get<Document::Paragraph>(document.blocks[0]).runs[0].text,
              "2 unverified statements" + kUnverifiedTail);
}

TEST(MeetingExportTest, NotesBlocksMapToExportBlocks) {
    Meeting meeting;
    // One example of each line the notes may hold. "Action items" and "Summary" have no `#`, yet
    // are recognised as headings, and they also mark where the action items begin and end.
    meeting.enhancedNotes =
        "# Top\n#### Deep\nAction items\n- Call the vendor.\n2. Numbered item.\n  * Nested item.\nSummary\n- Note it.\n"
        "- ---\n```\nraw line\n```\n---\n| A | B |";
    const Document document = MeetingExport::notes(meeting, {});
    const Document::Run unverified{" \u26A0\uFE0E unverified", false, true};
    // Headings from the notes are kept below the section title: one `#` becomes level 2, and four
    // are held at 3. The count of 5 covers the four list items with words and the table row;
    // headings, rules, code and the lone "---" are not statements. The list of actions repeats the
    // three items under "Action items" with a box, without number or nesting, and leaves out "Note
    // it.".
    const std::vector<Document::Block> expected = {
        Document::Paragraph{{{"5 unverified statements" + kUnverifiedTail, false, true}}},
        Document::Heading{1, "Enhanced notes"},
        Document::Heading{2, "Top"},
        Document::Heading{3, "Deep"},
        Document::Heading{3, "Action items"},
        Document::Bullet{{{"Call the vendor."}, unverified}, 0},
        Document::Bullet{{{"2. "}, {"Numbered item."}, unverified}, 0},
        Document::Bullet{{{"Nested item."}, unverified}, 1},
        Document::Heading{3, "Summary"},
        Document::Bullet{{{"Note it."}, unverified}, 0},
        Document::Paragraph{{{"---", false, true}}},
        Document::Code{"raw line"},
        Document::Rule{},
        Document::Paragraph{{{"| A | B |"}, unverified}},
        Document::Heading{1, "Decisions and action items"},
        Document::Bullet{{{"\u2610 Call the vendor."}, unverified}, 0},
        Document::Bullet{{{"\u2610 Numbered item."}, unverified}, 0},
        Document::Bullet{{{"\u2610 Nested item."}, unverified}, 0},
    };
    EXPECT_EQ(document.blocks, expected);
}

TEST(MeetingExportTest, TextBetweenSentencesJoinsTheNextRun) {
    Meeting meeting;
    meeting.enhancedNotes = "First one.  Second one!";
    const Document document = MeetingExport::notes(meeting, {});
    const Document::Run unverified{" \u26A0\uFE0E unverified", false, true};
    // Each sentence is a statement with its own mark. The two spaces between them go to the start
    // of the next run, so the mark follows directly on the sentence it belongs to.
    EXPECT_EQ(document.blocks[2],
              (Document::Block{Document::Paragraph{{{"First one."}, unverified, {"  Second one!"}, unverified}}}));
}

TEST(MeetingExportTest, QuestionsAnswersAndSources) {
    Meeting meeting;
    const AudioArtifact mic = recording();
    const TranscriptSegment said = passage(mic, 75, "Budget is 40k.");
    meeting.audio = {mic};
    meeting.transcriptSegments = {said};
    MeetingQuestion question;
    // A heading has to fit on one line, so the line break in the question becomes a space.
    question.question = "What is\nnext?";
    question.answer = "  The budget [1].\n";
    MeetingAnswerSource timed;
    timed.title = "Transcript \u00B7 01:15 \u00B7 microphone";
    timed.excerpt = "Budget\nis 40k.";
    // The id resolves to the passage at 75 seconds, so 01:15 is added after the excerpt.
    timed.segmentID = said.id;
    MeetingAnswerSource gone;
    gone.title = "My notes";
    gone.excerpt = "budget";
    // A random id matches no passage. The source is still listed, just without a time.
    gone.segmentID = UUID::random();
    question.sources = {timed, gone};
    meeting.questions = {question};

    const Document document = MeetingExport::notes(meeting, {.includeTranscript = false});
    // Answers are introduced by their own notice, and the count of unverified statements used for
    // the notes does not appear. The answer is trimmed, and sources are numbered from 1 in their
    // stored order, to fit references such as [1].
    const std::vector<Document::Block> expected = {
        Document::Heading{1, "Questions and answers"},
        Document::Paragraph{
            {{"AI answers are suggestions and are marked \u26A0\uFE0E unverified. Check the numbered sources.", false,
              true}}},
        Document::Heading{2, "What is next?"},
        Document::Paragraph{{{"The budget [1]."}, {" \u26A0\uFE0E unverified", false, true}}},
        Document::Bullet{{{"1. Transcript \u00B7 01:15 \u00B7 microphone: ", true}, {"Budget is 40k. \u00B7 01:15"}},
                         0},
        Document::Bullet{{{"2. My notes: ", true}, {"budget"}}, 0},
    };
    EXPECT_EQ(document.blocks, expected);
}

TEST(MeetingExportTest, TranscriptSectionFollowsWhatTheMeetingHolds) {
    Meeting meeting;
    const AudioArtifact mic = recording();
    AudioArtifact removed = recording("system-1-001.m4a", AudioArtifact::Source::system);
    removed.removedAt = Timestamp(1);
    meeting.audio = {mic, removed};
    // Stored out of order and with a blank passage, to show that the export sorts by start time
    // and leaves the blank one out.
    meeting.transcriptSegments = {passage(mic, 3725, "Hello\nthere."), passage(removed, 1, "Gone audio."),
                                  passage(mic, 2, "   ")};
    // Set from the start but expected only in the last transcript check, when neither passages nor
    // edits remain: it is the last resort.
    meeting.generatedTranscript = "generated";

    const auto transcript = [&] {
        return MeetingExport::notes(meeting, {}, anaSpeaks({meeting.transcriptSegments[0].id})).blocks;
    };
    // Removed audio does not remove the words; the quote stays and says so. Uncertainty outranks a
    // name, as the microphone passage is Ana's in the roster but is shown as uncertain. 3725
    // seconds is 1:02:05, with hours shown only when needed.
    const std::vector<Document::Block> quotes = {
        Document::Heading{1, "Transcript"},
        Document::Quote{"00:01", "System audio", "Gone audio. (audio removed)"},
        Document::Quote{"1:02:05", "Mic \u00B7 speaker uncertain", "Hello there."},
    };
    EXPECT_EQ(transcript(), quotes);

    // Blank lines separate paragraphs, however many there are, while a single line break becomes a
    // space. Edits do not replace the timed passages; they follow them under a heading of their
    // own.
    meeting.transcriptEdits = "Edited one.\nSame para.\n\n\n Second. ";
    std::vector<Document::Block> edited = quotes;
    edited.insert(edited.end(),
                  {Document::Heading{2, "Edited transcript"}, Document::Paragraph{{{"Edited one. Same para."}}},
                   Document::Paragraph{{{"Second."}}}});
    EXPECT_EQ(transcript(), edited);

    meeting.transcriptSegments.clear();
    EXPECT_EQ(transcript(), (std::vector<Document::Block>{Document::Heading{1, "Transcript"},
                                                          Document::Paragraph{{{"Edited one. Same para."}}},
                                                          Document::Paragraph{{{"Second."}}}}));
    meeting.transcriptEdits.reset();
    EXPECT_EQ(transcript(),
              (std::vector<Document::Block>{Document::Heading{1, "Transcript"}, Document::Paragraph{{{"generated"}}}}));
    EXPECT_TRUE(MeetingExport::notes(meeting, {.includeTranscript = false}).blocks.empty());
}

TEST(MeetingExportTest, SubtitleRoughNotesAndAttachments) {
    Meeting meeting;
    // The two times are 1800 seconds apart, which gives the "30 min" in the subtitle.
    meeting.startedAt = Timestamp(36'000);
    meeting.endedAt = Timestamp(37'800);
    meeting.roughNotes = "a\nb\n\n\n c ";
    MeetingAttachment captioned;
    captioned.displayName = "Deck.pdf";
    captioned.caption = "Slide notes";
    MeetingAttachment bare;
    bare.displayName = "Photo.png";
    // An empty caption is treated like none, so no empty paragraph follows the file name.
    bare.caption = "";
    meeting.attachments = {captioned, bare};

    const Document document = MeetingExport::notes(meeting, {.dateText = "Monday"});
    EXPECT_EQ(document.subtitle, "Monday \u00B7 30 min");
    const std::vector<Document::Block> expected = {
        Document::Heading{1, "My notes"},     Document::Paragraph{{{"a b"}}},
        Document::Paragraph{{{"c"}}},         Document::Heading{1, "Attachments"},
        Document::Bullet{{{"Deck.pdf"}}, 0},  Document::Paragraph{{{"Slide notes"}}},
        Document::Bullet{{{"Photo.png"}}, 0},
    };
    EXPECT_EQ(document.blocks, expected);

    // A length of zero is not shown. With no date text either, the subtitle is empty and holds no
    // stray separator.
    meeting.endedAt = meeting.startedAt;
    EXPECT_EQ(MeetingExport::notes(meeting, {}).subtitle, "");
}

TEST(MeetingExportTest, ConfirmedSegmentsTakeTheLastLiveLinkWithAListedRecording) {
    DecisionMeeting fixture;
    const TranscriptSegment later = passage(fixture.mic, 60, "Friday it is.");
    // This recording is never added to the meeting, so a passage from it cannot support a
    // statement, even though the passage itself is in the transcript.
    AudioArtifact unlisted = recording("gone.m4a");
    const TranscriptSegment orphanedAudio = passage(unlisted, 70, "Unlisted.");
    fixture.meeting.transcriptSegments = {fixture.said, later, orphanedAudio};
    // Two links for one statement: the last in the list wins, which gives the passage at 60
    // seconds, not the one at 42.
    fixture.meeting.evidenceLinks = {link("decision|ship on friday.|0", fixture.said),
                                     link("decision|ship on friday.|0", later)};
    EXPECT_EQ(MeetingExport::confirmedSegments(fixture.meeting).at("decision|ship on friday.|0"), later);

    fixture.meeting.evidenceLinks = {link("decision|ship on friday.|0", orphanedAudio)};
    EXPECT_TRUE(MeetingExport::confirmedSegments(fixture.meeting).empty());

    // Two more ways to fail: a link with `orphanedAt` set is no longer live, and a live link whose
    // key matches no statement in the notes confirms nothing.
    EvidenceLink orphan = link("decision|ship on friday.|0", fixture.said);
    orphan.orphanedAt = Timestamp(5);
    fixture.meeting.evidenceLinks = {orphan, link("note|not in the notes.|0", fixture.said)};
    EXPECT_TRUE(MeetingExport::confirmedSegments(fixture.meeting).empty());
}

TEST(MeetingExportTest, ConfirmedNotesListCheckedStatementsWithPassageAndClip) {
    DecisionMeeting fixture;
    fixture.meeting.enhancedNotes =
        "## Decisions\n- Ship on Friday.\n- (Not supported by the recording) Hire two.\nAction items\n- Call Bo.\nSummary\nA note.";
    // Changed before the links are made, so that they are built from the passage as the meeting
    // holds it. From here on `said` no longer has the same text.
    fixture.meeting.transcriptSegments[0].text = " We ship\non Friday. ";
    // The flagged statement is linked too, yet is expected under "Not verified". This is stricter
    // than `notes`, where such a link takes it out of the unverified count.
    fixture.meeting.evidenceLinks = {
        link("decision|ship on friday.|0", fixture.meeting.transcriptSegments[0]),
        link("decision|(not supported by the recording) hire two.|0", fixture.meeting.transcriptSegments[0])};
    // Clips are looked up by statement key. The one for "Call Bo." must not appear, because that
    // action is unconfirmed and the section says its statements have no clip.
    const Document document = MeetingExport::confirmedNotes(
        fixture.meeting, {.dateText = "Monday"},
        {{"decision|ship on friday.|0", "x.m4a"}, {"action|call bo.|0", "y.m4a"}}, anaSpeaks());
    EXPECT_EQ(document.subtitle, "Monday \u00B7 Confirmed by a person: 1 \u00B7 Not verified: 3");
    // The mark gives no speaker here, since the quote below it names Ana. The line break in the
    // passage becomes a space but the outer spaces stay, which is why the Markdown has two spaces
    // after "Ana:".
    const std::vector<Document::Block> expected = {
        Document::Paragraph{
            {{"Each statement under Confirmed was checked by a person against the recording at the time "
              "shown; the passage it was checked against follows it, and its audio clip is listed when "
              "one was saved beside this document.",
              false, true}}},
        Document::Heading{1, "Confirmed"},
        Document::Bullet{{{"Decision: ", true}, {"Ship on Friday."}, {" \u2713 confirmed 00:42", false, true}}, 0},
        Document::Quote{"00:42", "Ana", " We ship on Friday. "},
        Document::Paragraph{{{"Clip: x.m4a", false, true}}},
        Document::Heading{1, "Not verified"},
        Document::Paragraph{
            {{"Nolt's AI wrote these statements and nobody has checked them against the recording. They have no clip.",
              false, true}}},
        Document::Bullet{
            {{"Decision: ", true}, {"Hire two."}, {" \u2717 marked not supported by the recording", false, true}}, 0},
        Document::Bullet{{{"Action: ", true}, {"Call Bo."}}, 0},
        Document::Bullet{{{"Note: ", true}, {"A note."}}, 0},
    };
    EXPECT_EQ(document.blocks, expected);
    EXPECT_NE(
        document.markdown().find(
            "- **Decision:** Ship on Friday. _\u2713 confirmed 00:42_\n\n> **[00:42] Ana:**  We ship on Friday. \n\n_Clip: x.m4a_"),
        std::string::npos);
}

TEST(MeetingExportTest, ConfirmedNotesWithoutStatements) {
    Meeting meeting;
    const Document document = MeetingExport::confirmedNotes(meeting, {}, {});
    EXPECT_EQ(document.subtitle, "Confirmed by a person: 0 \u00B7 Not verified: 0");
    // Both sections are kept even with nothing to list: the introduction, then a heading and one
    // sentence for each. The closing sentence depends only on nothing being left unverified, so it
    // also appears when the notes hold no statements.
    ASSERT_EQ(document.blocks.size(), 5u);
    EXPECT_EQ(document.blocks[2], (Document::Block{Document::Paragraph{{{"No statement has been confirmed yet."}}}}));
    EXPECT_EQ(document.blocks[4],
              (Document::Block{Document::Paragraph{{{"Every statement in the notes was confirmed."}}}}));
}

}  // namespace
}  // namespace nolt
