/*
 * Turns one meeting's notes into rows, arrow-key moves and a tray of evidence, and checks the
 * wording and state of each result. The tests edit the fixture's meeting in place and ask the same
 * note object again, so answers have to follow the meeting's current contents. Claim keys tie the
 * parts together: they come from parsing the notes, and the selection, the tray and the evidence
 * links refer to a statement by them. Playback is passed in as plain data, so a test can claim
 * that a passage was played without any sound.
 */
#include "app/library/EnhancedNote.h"

#include <gtest/gtest.h>

#include "core/notes/NoteDocument.h"

namespace nolt {
namespace {

using Row = EnhancedNote::Row;
using State = EnhancedNote::ClaimState;

struct NoteFixture : ::testing::Test {
    Meeting meeting;
    EnhancedNote note{MeetingRenderCache()};
    // Each segment counts as having audio, so a tray without a passage must come from the
    // transcript or the wording.
    EnhancedNote::Playback playback{.hasAudio = [](const TranscriptSegment&) { return true; }};

    // Keeps the segments and generatedTranscript in step, one transcript line per segment. A
    // passage starting at 75.9 ends at 79.9.
    void passage(std::string text, double start) {
        TranscriptSegment segment;
        segment.text = std::move(text);
        segment.startSeconds = start;
        segment.endSeconds = start + 4;
        meeting.transcriptSegments.push_back(segment);
        // The line break goes in front of later passages only, so the text has no trailing empty
        // line.
        if (!meeting.generatedTranscript.empty()) meeting.generatedTranscript += "\n";
        // Reads the stored segment because `text` was already moved from.
        meeting.generatedTranscript += meeting.transcriptSegments.back().text;
    }
    std::vector<Row> rows(std::optional<std::string> selected = std::nullopt) {
        return note.rows(meeting, selected, playback);
    }
    // Parses the notes as they are now. The index counts statements, not blocks, and must be below
    // their number.
    std::string key(std::size_t index) { return NoteDocument(meeting.enhancedNotes).claims()[index].key; }
};

TEST_F(NoteFixture, BlocksBecomeRowsWithStatementsMarkedByState) {
    meeting.enhancedNotes =
        "# Launch\n"
        "Intro **bold** text. Second sentence.\n"
        "1. First <b>step</b>\n"
        "  - nested\n"
        "---\n"
        "```\n<code> & stuff\n```\n"
        "| A | B |\n"
        "|---|---|\n"
        "| c | d |\n"
        "## Decisions\n"
        "- (Not supported by the recording) Ship it.\n"
        "- They said \"we launch tomorrow\".";
    const std::vector<Row> all = rows();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].kind, Row::Kind::heading);
    EXPECT_EQ(all[0].id, "block-0");
    EXPECT_EQ(all[1].kind, Row::Kind::claim);
    // Row text is markup: the asterisks have become a tag.
    EXPECT_EQ(all[1].text, "Intro <b>bold</b> text.");
    // A paragraph of two sentences gives two rows. The first carries the block's id, the second an
    // id of its own.
    EXPECT_EQ(all[1].id, "block-1");
    EXPECT_EQ(all[2].id.rfind("claim-", 0), 0u);
    // The predicate has to match some row, since the result is dereferenced directly.
    const auto find = [&](const std::function<bool(const Row&)>& test) {
        return *std::find_if(all.begin(), all.end(), test);
    };
    const Row numbered = find([](const Row& r) { return r.marker == "1."; });
    // Tags typed in the note are escaped, which keeps them apart from the tags that bold text
    // produces.
    EXPECT_EQ(numbered.text, "First &lt;b&gt;step&lt;/b&gt;");
    const Row nested = find([](const Row& r) { return r.text == "nested"; });
    // Two leading spaces make one level of indent. A bullet leaves the marker empty, while a
    // numbered item stores its number there.
    EXPECT_EQ(nested.indent, 1);
    EXPECT_EQ(nested.marker, "");
    EXPECT_EQ(find([](const Row& r) { return r.kind == Row::Kind::code; }).text, "&lt;code&gt; &amp; stuff");
    const Row header = find([](const Row& r) { return r.table && r.tableHeader; });
    EXPECT_EQ(header.cells, (std::vector<std::string>{"A", "B"}));
    // The first table row after the header is c and d, so the dashed separator line did not become
    // a row.
    const Row body = find([](const Row& r) { return r.table && !r.tableHeader; });
    EXPECT_EQ(body.cells, (std::vector<std::string>{"c", "d"}));
    const Row flagged = find([](const Row& r) { return r.state == State::notSupported; });
    // The bracketed prefix becomes the state and is cut from the text.
    EXPECT_EQ(flagged.text, "Ship it.");
    // "Decision" follows from the section heading. The two escapes are Unicode direction isolates,
    // which keep the statement's text direction from reordering the label around it.
    EXPECT_EQ(flagged.accessibleLabel, "Decision, not supported: \u2068Ship it.\u2069");
    // The transcript is empty here, so the quoted words cannot be found in it.
    const Row quoted = find([](const Row& r) { return r.state == State::quoteNotFound; });
    EXPECT_EQ(quoted.accessibleLabel,
              "Decision, unverified, quote not found in transcript: \u2068They said \"we launch tomorrow\".\u2069");
    EXPECT_EQ(EnhancedNote::symbol(State::quoteNotFound), "quote.bubble");
    EXPECT_EQ(EnhancedNote::help(State::unverified), "Unverified: not yet checked against the audio");
}

TEST_F(NoteFixture, ArrowsMoveTheSelectionWithinTheStatements) {
    EXPECT_EQ(note.move(meeting, std::nullopt, 1), std::nullopt);  // an empty note
    meeting.enhancedNotes = "- One.\n- Two.\n- Three.";
    EXPECT_EQ(note.move(meeting, std::nullopt, 1), key(0));
    // Without a selection, a step down enters at the first statement and a step up at the last.
    EXPECT_EQ(note.move(meeting, std::nullopt, -1), key(2));
    // Moves stop at both ends and do not wrap around.
    EXPECT_EQ(note.move(meeting, key(2), 1), key(2));
    EXPECT_EQ(note.move(meeting, key(0), -1), key(0));
    EXPECT_EQ(note.move(meeting, key(0), 1), key(1));
    // A key that is no longer in the note acts like no selection.
    EXPECT_EQ(note.move(meeting, std::string("gone"), 1), key(0));
    EXPECT_EQ(note.blockOf(meeting, key(2)), 2u);
    EXPECT_TRUE(rows(key(1))[1].selected);
}

TEST_F(NoteFixture, TheTrayOffersTheSuggestedPassageAndConfirmsOnlyOncePlayed) {
    // The label below reads 01:15, so the fraction of 75.9 seconds is dropped, not rounded up.
    passage("Maybe we could ship the dashboard on Friday if tests pass.", 75.9);
    meeting.enhancedNotes = "## Decisions\n- We ship the dashboard on Friday.";
    const std::string claimKey = key(0);
    std::optional<EnhancedNote::Tray> tray = note.tray(meeting, claimKey, playback);
    ASSERT_TRUE(tray);
    ASSERT_TRUE(tray->passage);
    EXPECT_EQ(tray->playLabel, "Play 01:15");
    EXPECT_EQ(tray->playHelp, "Play the suggested passage");
    EXPECT_EQ(tray->passageHeading, "Suggested passage");
    EXPECT_EQ(tray->passageText, "“Maybe we could ship the dashboard on Friday if tests pass.”");
    EXPECT_FALSE(tray->confirmEnabled);
    EXPECT_EQ(tray->confirmHelp, "Play the passage first, then confirm it supports the statement");
    EXPECT_TRUE(tray->playItFirst);
    ASSERT_TRUE(tray->hedgeHint);
    // The statement is firm while the passage says "maybe" and "if", which is what brings up the
    // hint.
    EXPECT_TRUE(tray->hedgeHint->starts_with("The audio sounds less certain (“"));
    EXPECT_FALSE(note.returnConfirmation(meeting, claimKey, playback));
    // Space already has a passage to act on while Return is still refused.
    EXPECT_EQ(note.spacePassage(meeting, claimKey, playback)->id, meeting.transcriptSegments[0].id);

    // Having been played unlocks confirming; being the one playing now turns the label to "Pause".
    playback.played.insert(meeting.transcriptSegments[0].id);
    playback.playing = meeting.transcriptSegments[0].id;
    // A tray is a snapshot, so it is requested again after each change.
    tray = note.tray(meeting, claimKey, playback);
    EXPECT_TRUE(tray->confirmEnabled);
    EXPECT_FALSE(tray->playItFirst);
    EXPECT_EQ(tray->playLabel, "Pause");
    EXPECT_EQ(tray->confirmHelp, "Link this passage as the source of the statement");
    EXPECT_TRUE(note.returnConfirmation(meeting, claimKey, playback));

    // Once confirmed: no hedge hint, no Return confirmation, the confirmed heading.
    meeting.evidenceLinks.push_back(EvidenceLink::make(claimKey, meeting.transcriptSegments[0].id, Timestamp(1)));
    tray = note.tray(meeting, claimKey, playback);
    EXPECT_TRUE(tray->passage->isConfirmed);
    EXPECT_EQ(tray->passageHeading, "Confirmed passage");
    EXPECT_FALSE(tray->hedgeHint);
    // The passage still counts as played, so the refusal now comes from the link alone.
    EXPECT_FALSE(note.returnConfirmation(meeting, claimKey, playback));
    EXPECT_EQ(rows()[1].state, State::confirmed);
}

TEST_F(NoteFixture, TheTraySaysWhyThereIsNoPassage) {
    meeting.enhancedNotes = "- A statement nobody said.";
    std::optional<EnhancedNote::Tray> tray = note.tray(meeting, key(0), playback);
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->noPassageText, "No transcript passages yet.");
    EXPECT_FALSE(tray->choosePassageEnabled);
    // Now there is a segment with audio, but its words do not match. It can still be chosen by
    // hand.
    passage("Completely unrelated words about lunch.", 3725);
    tray = note.tray(meeting, key(0), playback);
    EXPECT_EQ(tray->noPassageText, "No matching passage with saved audio.");
    EXPECT_TRUE(tray->choosePassageEnabled);
    // An unknown key gives no tray at all, unlike a known statement without a passage.
    EXPECT_FALSE(note.tray(meeting, std::string("no such key"), playback));
}

// The quote hint stops after two entries and the hedge hint after three, so "c" and "if" are left
// out.
TEST(EnhancedNoteTextsTest, HintsNameAtMostTheirFirstEntries) {
    EXPECT_EQ(EnhancedNote::quoteNotFoundHint({"a", "b", "c"}),
              "Quote not found in the transcript (“a”, “b”). It may be a paraphrase. Play the audio and correct the "
              "wording before quoting it.");
    EXPECT_EQ(
        EnhancedNote::hedgeHint({"maybe", "might", "not sure", "if"}),
        "The audio sounds less certain (“maybe”, “might”, “not sure”). Check the statement keeps that uncertainty.");
    // Cells are trimmed, and the outer bars add no empty ones.
    EXPECT_EQ(EnhancedNote::cells("| a |  b  |"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(EnhancedNote::cells("no bars"), std::vector<std::string>{});
}

}  // namespace
}  // namespace nolt
