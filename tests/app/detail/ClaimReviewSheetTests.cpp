// The statement review sheet: a statement is confirmed only after its passage was played from
// the current file, marking keeps or removes it, a reword must be heard again, and the recaps
// copied hold the confirmed statements.
#include "app/review/ClaimReviewSheet.h"

#include "DetailFixture.h"

namespace nolt::test {
namespace {

// Drives one review sheet over a stored meeting with two passages and two statements, then checks
// the meeting's notes and evidence links, the player log, the copied texts and the window's flags.
// SetUp opens the review with auto play off, so a test decides when a passage is heard, and
// playToEnd supplies the hearing that confirm() needs. The sheet's changes land in the store, so
// tests read the meeting again through meeting(id) after a step.
class ClaimReviewSheetTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        id = transcribedMeeting({"We ship on Friday.", "Bob sends the deck tomorrow."});
        change(id, [](Meeting& m) {
            m.title = "Launch sync";
            m.enhancedNotes = "## Decisions\n- We ship on Friday.\n## Action items\n- Bob sends the deck.\n";
        });
        ship = meeting(id).transcriptSegments.at(0);
        store->select(id);
        // Auto play goes off before the review opens on the next line; left on, the first passage
        // could start by itself and upset the tests that expect nothing heard yet.
        sheet().autoPlay.set(false);
        window.showingClaimReview.set(true);
    }
    ClaimReviewSheet& sheet() { return parts->detail->claimReview; }
    void playToEnd() {
        sheet().playPassage();
        // The loop runs before the end is reported so that the start is handled first, and once
        // more afterwards so that the sheet learns of the end.
        loop.runUntilIdle();
        parts->player.reachEnd();
        loop.runUntilIdle();
    }
    std::vector<std::string>& copiedTexts() { return parts->copied; }

    TranscriptSegment ship;
    UUID id;
};

TEST_F(ClaimReviewSheetTest, ConfirmingNeedsThePassagePlayedFirst) {
    ASSERT_EQ(sheet().counter(), "1 of 2");
    ASSERT_TRUE(sheet().currentPassage());
    EXPECT_EQ(sheet().currentPassage()->segment.id, ship.id);
    EXPECT_EQ(sheet().passageHeading(), "Suggested passage at 00:00");
    EXPECT_FALSE(sheet().canConfirm());
    EXPECT_EQ(sheet().confirmHelp(), "Play the passage first, then confirm (Return)");
    // An early confirm must change nothing: the counter stays on the first statement and no
    // evidence link is stored.
    sheet().confirm();
    EXPECT_EQ(sheet().counter(), "1 of 2");
    EXPECT_TRUE(meeting(id).evidenceLinks.empty());

    playToEnd();
    EXPECT_TRUE(sheet().canConfirm());
    sheet().confirm();
    EXPECT_EQ(sheet().counter(), "2 of 2");
    ASSERT_EQ(meeting(id).evidenceLinks.size(), 1u);
    EXPECT_EQ(meeting(id).evidenceLinks[0].segmentID, ship.id);
}

TEST_F(ClaimReviewSheetTest, AutoPlayIsRememberedOnThisDevice) {
    // Turned off in SetUp: the next start of the app reads it back.
    EXPECT_EQ(defaults.get<bool>(ClaimReviewSheet::autoPlayKey), false);
    const auto restart = [this] {
        // The services were made from the old parts, so they go first. The new parts are built
        // before the assignment destroys the old ones.
        detailServices.reset();
        parts = std::make_unique<DetailParts>(*this, window);
    };
    restart();
    EXPECT_FALSE(sheet().autoPlay.get());
    // Nothing remembered: on.
    defaults.remove(ClaimReviewSheet::autoPlayKey);
    window.showingClaimReview.set(false);
    restart();
    EXPECT_TRUE(sheet().autoPlay.get());
}

TEST_F(ClaimReviewSheetTest, ARewordMustBeHeardAgain) {
    playToEnd();
    sheet().startEdit();
    // The leading spaces must be trimmed, since the line searched for below has a single space
    // after its dash.
    sheet().setEditText("  We ship on Friday, if QA passes. ");
    sheet().saveEdit();
    EXPECT_NE(meeting(id).enhancedNotes.find("- We ship on Friday, if QA passes."), std::string::npos);
    EXPECT_TRUE(sheet().current()->edited);
    EXPECT_FALSE(sheet().canConfirm());
}

TEST_F(ClaimReviewSheetTest, AutoPlayPlaysARewordedStatementsPassageAgain) {
    playToEnd();
    sheet().autoPlay.set(true);
    // Counted after the first hearing, so the one extra play expected below can come only from the
    // reword.
    const std::size_t plays = parts->playerLog.plays.size();
    sheet().startEdit();
    sheet().setEditText("We ship on Friday, if QA passes.");
    sheet().saveEdit();
    loop.runUntilIdle();
    // The reworded statement is a new item to hear: its passage plays as it comes up.
    EXPECT_EQ(parts->playerLog.plays.size(), plays + 1);

    // A reword that keeps the statement's key is the same item: nothing plays.
    sheet().startEdit();
    sheet().setEditText("We ship on Friday, if QA passes.");
    sheet().saveEdit();
    loop.runUntilIdle();
    EXPECT_EQ(parts->playerLog.plays.size(), plays + 1);
}

TEST_F(ClaimReviewSheetTest, NotSupportedKeepsTheLineMarkedOrRemovesIt) {
    sheet().markNotSupported(false);
    EXPECT_NE(meeting(id).enhancedNotes.find("(Not supported by the recording) We ship on Friday."), std::string::npos);
    // The first call already moved the review on, so this one removes the second statement's line.
    // Both ways count as not supported, giving 2.
    sheet().markNotSupported(true);
    EXPECT_EQ(meeting(id).enhancedNotes.find("Bob sends the deck."), std::string::npos);
    EXPECT_EQ(sheet().summaryHeading(), "Review complete");
    EXPECT_EQ(sheet().state.get().queue.summary().notSupported, 2);
    EXPECT_EQ(sheet().counter(), "");
    EXPECT_EQ(sheet().progress(), 1.0);
}

TEST_F(ClaimReviewSheetTest, TheRecapsHoldTheConfirmedStatements) {
    playToEnd();
    sheet().confirm();
    sheet().skip();
    EXPECT_EQ(sheet().recap(), "## Launch sync\n\n### Decisions\n- We ship on Friday.\n");
    sheet().copyRecap();
    EXPECT_TRUE(sheet().state.get().copied);
    // Changing what the recap includes clears the copied mark. copyConfirmed still copies the
    // confirmed statement alone, so both copied texts are equal.
    sheet().setIncludeUnverified(true);
    EXPECT_FALSE(sheet().state.get().copied);
    sheet().copyConfirmed(meeting(id));
    ASSERT_EQ(copiedTexts().size(), 2u);
    EXPECT_EQ(copiedTexts()[0], "## Launch sync\n\n### Decisions\n- We ship on Friday.\n");
    EXPECT_EQ(copiedTexts()[1], copiedTexts()[0]);

    sheet().done();
    EXPECT_FALSE(window.showingClaimReview.get());
}

}  // namespace
}  // namespace nolt::test
