#include <gtest/gtest.h>

#include "app/store/MeetingRenderCache.h"
#include "app/store/StoreFixtures.h"
#include "support/TestSupport.h"

#include <memory>

namespace nolt::test {
namespace {

TEST(MeetingRenderCache, theQuoteCheckStaysWhileTheTranscriptDoes) {
    MeetingRenderCache cache;
    Meeting meeting = meetingTitled("Call");
    meeting.generatedTranscript = "we ship the release on friday";
    TranscriptSegment passage;
    passage.text = "we ship the release on friday";
    meeting.transcriptSegments.push_back(passage);
    const std::shared_ptr<const QuoteCheck> first = cache.quotes(meeting);
    meeting.enhancedNotes = "Changed notes";
    EXPECT_EQ(cache.quotes(meeting), first);
    meeting.setTranscript("we ship the release on monday");
    const std::shared_ptr<const QuoteCheck> edited = cache.quotes(meeting);
    EXPECT_NE(edited, first);
    // A passage's words count as the statement review counts them, whatever the edited text says.
    EXPECT_TRUE(edited->unmatched("\"we ship the release on friday\"").empty());
    EXPECT_EQ(edited->unmatched("\"we ship on sunday\"").size(), 1u);
    meeting.transcriptSegments[0].text = "another passage";
    EXPECT_NE(cache.quotes(meeting), edited);
}

TEST(MeetingRenderCache, notesRosterAndHitsFollowTheirInputs) {
    MeetingRenderCache cache;
    const NoteDocument& first = cache.document("## Summary\n- One");
    EXPECT_EQ(&cache.document("## Summary\n- One"), &first);
    Meeting meeting = meetingTitled("Call");
    TranscriptSegment passage;
    passage.text = "budget talk";
    meeting.transcriptSegments.push_back(passage);
    const auto before = std::make_shared<const Meeting>(meeting);
    EXPECT_EQ(cache.hits(before, "budget")->size(), 1u);
    EXPECT_TRUE(cache.hits(before, "lunch")->empty());
    meeting.transcriptSegments[0].text = "lunch talk";
    const auto edited = std::make_shared<const Meeting>(meeting);
    EXPECT_EQ(cache.hits(edited, "lunch")->size(), 1u);
    const std::shared_ptr<const SpeakerRoster> roster = cache.roster(edited, std::nullopt);
    EXPECT_EQ(cache.roster(edited, std::nullopt), roster);
    // An equal meeting in another object is the same input.
    EXPECT_EQ(cache.roster(std::make_shared<const Meeting>(meeting), std::nullopt), roster);
    // The meetings are held as given, not copied (by the hits and the roster), and the one
    // before is let go.
    EXPECT_EQ(edited.use_count(), 3);
    EXPECT_EQ(before.use_count(), 1);
}

// A find over hundreds of thousands of passages holds none of them twice: its hits point into
// the meeting, which they keep while a list made of them is shown.
TEST(MeetingRenderCache, theHitsPointIntoTheirMeetingAndKeepIt) {
    MeetingRenderCache cache;
    Meeting meeting = meetingTitled("Call");
    TranscriptSegment passage;
    passage.text = "budget talk";
    meeting.transcriptSegments.push_back(passage);
    auto searched = std::make_shared<const Meeting>(meeting);
    std::shared_ptr<const std::vector<TranscriptHit>> hits = cache.hits(searched, "");
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_EQ(&hits->front().segment(), &searched->transcriptSegments[0]);
    const std::weak_ptr<const Meeting> held = searched;
    searched.reset();
    meeting.transcriptSegments[0].text = "lunch talk";
    EXPECT_EQ(cache.hits(std::make_shared<const Meeting>(meeting), "")->front().segment().text, "lunch talk");
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(hits->front().segment().text, "budget talk");
    hits.reset();
    EXPECT_TRUE(held.expired());
}

// A later version that reads alike (a note typed) takes over the roster and the hits made of
// the one before, which point into it instead, and the one before is let go.
TEST(MeetingRenderCache, aLaterVersionCarriesTheRosterAndTheHits) {
    MeetingRenderCache cache;
    Meeting meeting = meetingTitled("Call");
    for (const char* text : {"budget talk", "lunch talk"}) {
        TranscriptSegment passage;
        passage.text = text;
        meeting.transcriptSegments.push_back(passage);
    }
    auto before = std::make_shared<const Meeting>(meeting);
    const std::shared_ptr<const SpeakerRoster> roster = cache.roster(before, std::nullopt);
    std::shared_ptr<const std::vector<TranscriptHit>> found = cache.hits(before, "lunch");
    ASSERT_EQ(found->size(), 1u);
    meeting.roughNotes = "Typed.";
    const auto typed = std::make_shared<const Meeting>(meeting);
    cache.carry(before, typed);
    const std::weak_ptr<const Meeting> held = before;
    before.reset();
    EXPECT_FALSE(held.expired()) << "the hits handed out keep what they point into";
    const std::shared_ptr<const std::vector<TranscriptHit>> carried = cache.hits(typed, "lunch");
    EXPECT_NE(carried, found);
    ASSERT_EQ(carried->size(), 1u);
    EXPECT_EQ(&carried->front().segment(), &typed->transcriptSegments[1]);
    EXPECT_EQ(cache.roster(typed, std::nullopt), roster);
    EXPECT_EQ(carried, cache.hits(typed, "lunch"));
    // Once the hits handed out go, nothing holds the version before.
    found.reset();
    EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace nolt::test
