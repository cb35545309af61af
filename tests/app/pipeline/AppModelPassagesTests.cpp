// A problem marked on a passage is kept on its meeting, saved at once, and described for the
// feedback window; a meeting the store does not hold keeps nothing.
#include <gtest/gtest.h>

#include "app/pipeline/AppModelFixture.h"

namespace nolt::test {
namespace {

// Checks marks on transcript passages in the two places where the model keeps them: the stored
// meeting's passageIssues and the published passageFeedback. The helper gives a meeting a
// recording and a segment that points to it, and hands the segment back for markPassageIssue. An
// accepted mark appends to the first place and replaces the second; a refused one touches neither.
class AppModelPassagesTest : public AppModelFixture {
protected:
    // The segment returned is the one stored, ID included, so a test can compare segmentID with
    // it.
    TranscriptSegment passage(const UUID& id, std::string text) {
        const AudioArtifact part = addRecording(id, Source::system, 0.2f);
        TranscriptSegment made{.audioArtifactID = part.id, .source = part.source, .startSeconds = 205.9,
                               .endSeconds = 210, .text = std::move(text)};
        change(id, [&](Meeting& meeting) { meeting.transcriptSegments.push_back(made); });
        return made;
    }
};

TEST_F(AppModelPassagesTest, aMarkIsSavedOnTheMeetingAndItsContextPublished) {
    const UUID id = newMeeting();
    const TranscriptSegment wrong = passage(id, "We ship on Friday.");
    // Virtual time moves on after the passage is added, so a markedAt equal to now can only have
    // been taken at the marking.
    loop.advance(30);

    ASSERT_TRUE(model->markPassageIssue(PassageProblem::wrongWords, wrong, id));
    ASSERT_EQ(meeting(id).passageIssues.size(), 1u);
    const PassageIssue& issue = meeting(id).passageIssues[0];
    EXPECT_EQ(issue.segmentID, wrong.id);
    EXPECT_EQ(issue.kind, PassageProblem::wrongWords);
    EXPECT_EQ(issue.markedAt, loop.clock().now());
    ASSERT_TRUE(model->passageFeedback.get());
    EXPECT_EQ(model->passageFeedback.get()->source, "system");
    EXPECT_EQ(model->passageFeedback.get()->excerpt, "We ship on Friday.");

    // Marking again keeps both, in marking order, and publishes the second.
    ASSERT_TRUE(model->markPassageIssue(PassageProblem::missingAudio, wrong, id));
    ASSERT_EQ(meeting(id).passageIssues.size(), 2u);
    EXPECT_EQ(meeting(id).passageIssues[1].kind, PassageProblem::missingAudio);
    EXPECT_EQ(model->passageFeedback.get()->kind, PassageProblem::missingAudio);
}

TEST_F(AppModelPassagesTest, aMeetingTheStoreDoesNotHoldKeepsNothingAndThePreviousContext) {
    const UUID id = newMeeting();
    const TranscriptSegment wrong = passage(id, "We ship on Friday.");
    ASSERT_TRUE(model->markPassageIssue(PassageProblem::wrongSpeaker, wrong, id));
    const std::optional<PassageFeedbackContext> before = model->passageFeedback.get();

    // A random ID names no stored meeting, though the passage itself is real and belongs to
    // another one.
    EXPECT_FALSE(model->markPassageIssue(PassageProblem::wrongWords, wrong, UUID::random()));
    EXPECT_EQ(model->passageFeedback.get(), before);
    EXPECT_EQ(meeting(id).passageIssues.size(), 1u);
}

}  // namespace
}  // namespace nolt::test
