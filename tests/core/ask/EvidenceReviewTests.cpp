/*
 * Checks how note statements are tied to transcript passages: which links are live, which passage
 * is offered for a statement, whether quoted words were said, and how all this reads as Markdown.
 * The fixture builds one meeting, and each test adds links or alters it before asking. Statements
 * are parsed once during construction, so `claims_` keeps them even after a test empties the
 * notes. The Markdown takes the first live link of a statement, while the confirmed passage comes
 * from the latest link that can be played.
 */
#include "core/notes/EvidenceReview.h"
#include "core/storage/BundleNoteServices.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// Both texts must be well-formed identifiers, since the parsed result is dereferenced without a
// check.
const UUID kReviewedRecording = *UUID::parse("B1E2C3D4-0000-4000-8000-000000000001");
const UUID kRemoved = *UUID::parse("B1E2C3D4-0000-4000-8000-000000000002");

// A meeting with a decision quoting words the transcript lacks, an action, and a note a person
// marked not supported; passages of one playable and one removed recording.
class EvidenceReviewTest : public ::testing::Test {
protected:
    EvidenceReviewTest() {
        // The order fixes the indices used by the tests: claim 0 is the decision, 1 the action and
        // 2 the flagged note.
        meeting_.enhancedNotes =
            "## Decisions\n- Ship \"the beta build\" on Friday.\n\n## Action items\n- Ana sends the deck.\n\n"
            "## Notes\n- (Not supported by the recording) Pricing stays flat.\n";
        AudioArtifact playable;
        playable.id = kReviewedRecording;
        playable.source = AudioArtifact::Source::microphone;
        playable.relativePath = "audio/microphone-001.m4a";
        AudioArtifact removed = playable;
        removed.id = kRemoved;
        removed.relativePath = "audio/microphone-002.m4a";
        // Moves this recording's passages along the meeting's time line: one starting 5 s into it
        // lies at 605 s of the meeting.
        removed.segment = 1;
        removed.removedAt = Timestamp(5);
        meeting_.audio = {playable, removed};
        ship_ = passage(kReviewedRecording, 12.34, "we ship the beta on friday");
        deck_ = passage(kRemoved, 5, "ana sends the deck today");
        pricing_ = passage(kReviewedRecording, 30, "pricing stays flat for now");
        // Links store the keys found here, so they match only while the notes still hold the same
        // statements.
        claims_ = EvidenceReview::claims(meeting_.enhancedNotes);
    }

    // Adds a two-second passage and returns its identifier. The identifier is set when the segment
    // is constructed and goes into the meeting with the copy, so the returned value finds the
    // stored passage.
    UUID passage(const UUID& recording, double start, std::string text) {
        TranscriptSegment segment;
        segment.audioArtifactID = recording;
        segment.source = AudioArtifact::Source::microphone;
        segment.startSeconds = start;
        segment.endSeconds = start + 2;
        segment.text = std::move(text);
        meeting_.transcriptSegments.push_back(segment);
        return segment.id;
    }

    // `claim` is an index into `claims_`, and `at` throws if it is out of range. Every link gets
    // the same confirmation time, so only the order of the calls makes one link later than
    // another.
    void link(std::size_t claim, const UUID& segment, std::optional<Timestamp> orphanedAt = std::nullopt) {
        EvidenceLink added = EvidenceLink::make(claims_.at(claim).key, segment, Timestamp(10));
        added.orphanedAt = orphanedAt;
        meeting_.evidenceLinks.push_back(added);
    }

    // Accepts every passage as playable, even one whose recording was removed.
    static bool anyAudio(const TranscriptSegment&) { return true; }

    Meeting meeting_;
    UUID ship_, deck_, pricing_;
    std::vector<EvidenceClaim> claims_;
};

TEST_F(EvidenceReviewTest, MarkdownShowsLinkedAndUnverifiedStatements) {
    // Claim 0 stays without a link. Its quote is reported because the transcript has "the beta on
    // friday" and not "the beta build".
    link(1, deck_);
    link(2, pricing_);
    EXPECT_EQ(
        EvidenceReview::markdown(meeting_),
        "## Evidence review\n\n"
        "- **Decision \u00B7 Unverified, quote not found in transcript:** Ship \"the beta build\" on Friday.\n"
        "- **Action \u00B7 Linked by user:** Ana sends the deck. \u00B7 microphone audio at 5.0s (recording removed "
        "after transcription)\n"
        "- **Note \u00B7 Linked by user:** (Not supported by the recording) Pricing stays flat. \u00B7 "
        "[Audio](audio/microphone-001.m4a#t=30.0)");
    // With `false` the section holds no link to an audio file and gives the time in words instead.
    const std::optional<std::string> inApp = EvidenceReview::markdown(meeting_, false);
    ASSERT_TRUE(inApp);
    EXPECT_TRUE(inApp->ends_with("Pricing stays flat. \u00B7 microphone audio at 30.0s in Nolt")) << *inApp;
}

TEST_F(EvidenceReviewTest, TheBundleNoteShowsTheReviewByDefault) {
    link(2, pricing_);
    const MeetingArchive::NoteServices services = MeetingArchive::NoteServices::standard();
    ASSERT_TRUE(services.evidenceReview);
    for (const bool linksToFiles : {true, false}) {
        EXPECT_EQ(services.evidenceReview(meeting_, linksToFiles), EvidenceReview::markdown(meeting_, linksToFiles));
    }
    // Without statements the service returns nothing, not an empty section.
    meeting_.enhancedNotes = "";
    EXPECT_FALSE(services.evidenceReview(meeting_, true));
}

TEST_F(EvidenceReviewTest, MarkdownTimeIsTheOffsetWithinTheRecording) {
    // The passage starts at 12.34 s and the link shows one decimal, hence 12.3.
    link(0, ship_);
    const std::optional<std::string> section = EvidenceReview::markdown(meeting_);
    ASSERT_TRUE(section);
    EXPECT_NE(section->find("[Audio](audio/microphone-001.m4a#t=12.3)"), std::string::npos) << *section;
}

TEST_F(EvidenceReviewTest, MarkdownUsesOnlyTheFirstLiveLinkOfAStatement) {
    meeting_.audio.pop_back();  // the removed recording is no longer listed at all
    link(1, deck_);
    // This second link leads to a listed recording but is not tried: the first live link decides,
    // and without its recording the statement reads as unverified.
    link(1, pricing_);
    const std::optional<std::string> section = EvidenceReview::markdown(meeting_);
    ASSERT_TRUE(section);
    EXPECT_NE(section->find("- **Action \u00B7 Unverified:** Ana sends the deck."), std::string::npos) << *section;
}

TEST_F(EvidenceReviewTest, NotesWithoutStatementsHaveNoReviewAndNoLiveLinks) {
    link(0, ship_);
    // The link is still stored, but no statement carries its key any more, so it no longer counts
    // as live.
    meeting_.enhancedNotes = "";
    EXPECT_FALSE(EvidenceReview::markdown(meeting_));
    EXPECT_TRUE(EvidenceReview::liveLinks(meeting_).empty());
}

TEST_F(EvidenceReviewTest, LiveAndOrphanedLinks) {
    link(0, ship_);
    link(1, UUID::random());           // its passage was deleted: neither live nor orphaned
    link(2, pricing_, Timestamp(20));  // orphaned
    const std::vector<EvidenceLink> live = EvidenceReview::liveLinks(meeting_);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].segmentID, ship_);
    const std::vector<EvidenceLink> orphaned = EvidenceReview::orphanedLinks(meeting_);
    ASSERT_EQ(orphaned.size(), 1u);
    EXPECT_EQ(orphaned[0].segmentID, pricing_);
}

TEST_F(EvidenceReviewTest, ConfirmedSegmentPrefersTheLaterLinkThatStillPlays) {
    link(0, ship_);
    // Both links have the same time, so the later one is the one further back in the list.
    link(0, pricing_);
    EXPECT_EQ(EvidenceReview::confirmedSegment(claims_[0], meeting_, anyAudio)->id, pricing_);
    // When the later passage cannot be played, the search falls back to the earlier link.
    const auto notPricing = [&](const TranscriptSegment& segment) { return segment.id != pricing_; };
    EXPECT_EQ(EvidenceReview::confirmedSegment(claims_[0], meeting_, notPricing)->id, ship_);
    // Two links exist, yet a statement without a playable passage does not count as confirmed.
    EXPECT_FALSE(EvidenceReview::isConfirmed(claims_[0], meeting_, [](const TranscriptSegment&) { return false; }));
    // Marks the pricing link as orphaned. It is then skipped although its passage still exists and
    // plays.
    meeting_.evidenceLinks.back().orphanedAt = Timestamp(1);
    EXPECT_EQ(EvidenceReview::confirmedSegment(claims_[0], meeting_, anyAudio)->id, ship_);
}

TEST_F(EvidenceReviewTest, PassageIsTheConfirmationElseAPlayableSuggestion) {
    link(1, deck_);
    const std::optional<ClaimPassage> confirmed = EvidenceReview::passage(claims_[1], meeting_, anyAudio);
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(confirmed->isConfirmed);
    EXPECT_EQ(confirmed->segment.id, deck_);
    EXPECT_EQ(confirmed->meetingSeconds, 605.0);  // segment 1 of its recording, 5 s in

    // The flagged note is searched without its marker.
    const std::optional<ClaimPassage> suggested = EvidenceReview::passage(claims_[2], meeting_, anyAudio);
    ASSERT_TRUE(suggested);
    EXPECT_FALSE(suggested->isConfirmed);
    EXPECT_EQ(suggested->segment.id, pricing_);
    // Suggestions must pass the playback check as well, so nothing is offered when no passage
    // plays.
    EXPECT_FALSE(EvidenceReview::passage(claims_[2], meeting_, [](const TranscriptSegment&) { return false; }));
}

TEST_F(EvidenceReviewTest, SuggestionsAreAtMostThreeGoodMatches) {
    // With the deck passage of the fixture this makes five matches, so a result of three comes
    // from the cap and not from a lack of candidates.
    for (int index = 0; index < 4; ++index) {
        passage(kReviewedRecording, 100 + index, "ana sends the deck");
    }
    const std::vector<TranscriptHit> hits = EvidenceReview::suggestedPassages(claims_[1], meeting_);
    EXPECT_EQ(hits.size(), 3u);
    for (const TranscriptHit& hit : hits) {
        EXPECT_GE(hit.score, 0.3);
    }
    // A statement without words, or with a word that no passage holds, gets no suggestion at all.
    EXPECT_TRUE(EvidenceReview::suggestedPassages(EvidenceClaim{"k", EvidenceClaim::Kind::note, ""}, meeting_).empty());
    EXPECT_TRUE(
        EvidenceReview::suggestedPassages(EvidenceClaim{"k", EvidenceClaim::Kind::note, "zebra"}, meeting_).empty());
}

TEST_F(EvidenceReviewTest, QuotationsAreCheckedOnlyBehindDoubleQuotes) {
    const auto claim = [](std::string text) { return EvidenceClaim{"k", EvidenceClaim::Kind::note, std::move(text)}; };
    EXPECT_EQ(EvidenceReview::unmatchedQuotes(claims_[0], meeting_), (std::vector<std::string>{"the beta build"}));
    // The quote is only part of its passage, which is enough for a match.
    EXPECT_TRUE(EvidenceReview::unmatchedQuotes(claim("He said \"we ship the beta\" then."), meeting_).empty());
    EXPECT_EQ(EvidenceReview::unmatchedQuotes(claim("He said \u201Cnever heard this\u201D."), meeting_),
              (std::vector<std::string>{"never heard this"}));
    // Single quotes do not mark a quotation, nor does a closing mark without an opening one, so
    // the unsaid words go unreported.
    EXPECT_TRUE(EvidenceReview::unmatchedQuotes(claim("He said 'never heard this' twice."), meeting_).empty());
    EXPECT_TRUE(EvidenceReview::unmatchedQuotes(claim("He said never heard this\u201D."), meeting_).empty());
    // A check built once from the meeting can be handed to several calls and must give the same
    // result as a call without it.
    const QuoteCheck shared = EvidenceReview::quoteCheck(meeting_);
    EXPECT_EQ(EvidenceReview::unmatchedQuotes(claims_[0], meeting_, &shared),
              (std::vector<std::string>{"the beta build"}));
}

}  // namespace
}  // namespace nolt
