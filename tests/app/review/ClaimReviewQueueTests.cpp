// The statement review's queue and its recap: what is queued and in which order, outcomes and
// going back, keys re-pointed after the notes change, the summary, and the recap's Markdown.
#include "app/review/ClaimReviewQueue.h"
#include "app/review/ReviewRecap.h"

#include <gtest/gtest.h>

#include "core/notes/NoteDocument.h"

namespace nolt {
namespace {

// Parses the text afresh on each call, so a test can compare the claims of the notes before and
// after a change.
std::vector<EvidenceClaim> claimsOf(const std::string& notes) { return NoteDocument(notes).claims(); }
// Says of each claim that it is not confirmed, which leaves all of them open.
bool none(const EvidenceClaim&) { return false; }

// The action comes before the decision here, so a queue in plain text order would fail the order
// test. The last line carries the "not supported" mark: it is neither queued nor counted as a
// note, and the recaps leave it out.
const std::string notes =
    "## Summary\n- Launch is close.\n## Action items\n- Bob sends the deck.\n## Decisions\n- Ship Friday.\n"
    "- (Not supported by the recording) Hire Ann.\n";

TEST(ClaimReviewQueue, QueuesOpenDecisionsThenActionsAndCountsTheNotes) {
    const ClaimReviewQueue queue(claimsOf(notes), none);
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(queue.items[0].text, "Ship Friday.");
    EXPECT_EQ(queue.items[1].text, "Bob sends the deck.");
    EXPECT_EQ(queue.remainingNoteCount, 1u);
    EXPECT_EQ(queue.position, 0u);

    // With decisions and actions all confirmed, nothing is queued and the review is complete from
    // the start. The one open note is still counted, though it is not queued.
    const ClaimReviewQueue allConfirmed(claimsOf(notes),
                                        [](const EvidenceClaim& c) { return c.kind != EvidenceClaim::Kind::note; });
    EXPECT_TRUE(allConfirmed.items.empty());
    EXPECT_TRUE(allConfirmed.complete());
    EXPECT_EQ(allConfirmed.remainingNoteCount, 1u);
}

TEST(ClaimReviewQueue, OutcomesMoveOnGoingBackKeepsThemAndNotesAreAddedOnce) {
    ClaimReviewQueue queue(claimsOf(notes), none);
    // An edit replaces the key and text but does not move on. The skip that follows therefore
    // lands on the same first statement, which is why two items add up to three in the summary:
    // one edited, one skipped, one not supported.
    queue.edit("decision|ship monday.|0", "Ship Monday.");
    queue.record(ClaimReviewQueue::Skipped{});
    queue.record(ClaimReviewQueue::NotSupported{.removed = false});
    queue.record(ClaimReviewQueue::Confirmed{});  // past the end: nothing
    EXPECT_TRUE(queue.complete());
    // Three steps back from position 2 give 1, 0 and 0 again: going back stops at the first item.
    queue.goBack();
    queue.goBack();
    queue.goBack();
    EXPECT_EQ(queue.position, 0u);
    EXPECT_EQ(queue.items[0].outcome, ClaimReviewQueue::Outcome(ClaimReviewQueue::Skipped{}));
    EXPECT_EQ(queue.summary(),
              (ClaimReviewQueue::Summary{.confirmed = 0, .edited = 1, .notSupported = 1, .skipped = 1}));

    queue.addNotes(claimsOf(notes), none);
    // The second call finds the note already queued, so there are 2 + 1 = 3 items and not four.
    queue.addNotes(claimsOf(notes), none);
    ASSERT_EQ(queue.items.size(), 3u);
    EXPECT_EQ(queue.items[2].kind, EvidenceClaim::Kind::note);
    EXPECT_EQ(queue.remainingNoteCount, 0u);
}

TEST(ClaimReviewQueue, KeysFollowTheirStatementsWhenARepeatIsRemoved) {
    const std::string twice = "## Action items\n- Bob sends the deck.\n- Bob sends the deck.\n";
    ClaimReviewQueue queue(claimsOf(twice), none);
    ASSERT_EQ(queue.items.size(), 2u);
    const std::string first = queue.items[0].claimKey;
    // The outcome has to be recorded before the keys are resolved: being marked as removed is what
    // keeps the first item from taking the key of the line that is left.
    queue.record(ClaimReviewQueue::NotSupported{.removed = true});
    const std::string after = *NoteDocument(twice).removingClaim(0);
    queue.resolveKeys(claimsOf(after));
    EXPECT_EQ(queue.items[0].claimKey, first);  // removed: left alone
    EXPECT_EQ(queue.items[1].claimKey, claimsOf(after).at(0).key);
    EXPECT_TRUE(queue.items[1].claimKey.ends_with("|0"));

    ClaimReviewQueue gone(claimsOf(twice), none);
    // When no statement matches any more, the old key stays instead of being cleared.
    gone.resolveKeys(claimsOf("## Action items\n- Something else.\n"));
    EXPECT_EQ(gone.items[0].claimKey, first);
}

TEST(ReviewRecap, GoldenMarkdown) {
    const std::vector<EvidenceClaim> claims = claimsOf(notes);
    auto confirmedDecision = [](const EvidenceClaim& c) { return c.kind == EvidenceClaim::Kind::decision; };
    struct Case {
        const char* name;
        std::string title;
        ClaimReviewQueue::IsConfirmed confirmed;
        bool unverified;
        std::string expected;
    };
    // A title of blanks falls back to "Meeting recap". Open statements appear only on request,
    // each with its "unverified" mark, and a section without statements gets no heading.
    const Case cases[] = {
        {"nothing confirmed", "  ", none, false, "## Meeting recap\n\nNo confirmed items yet.\n"},
        {"one decision", "Launch sync", confirmedDecision, false, "## Launch sync\n\n### Decisions\n- Ship Friday.\n"},
        {"with unverified", "Launch sync", confirmedDecision, true,
         "## Launch sync\n\n### Decisions\n- Ship Friday.\n\n### Action items\n- Bob sends the deck. _(unverified)_\n\n"
         "### Notes\n- Launch is close. _(unverified)_\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReviewRecap::markdown(c.title, claims, c.confirmed, c.unverified), c.expected) << c.name;
}

}  // namespace
}  // namespace nolt
