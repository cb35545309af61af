// A problem marked on a passage is kept on its meeting, saved at once, and described for the
// feedback window; a meeting the store does not hold keeps nothing.
#include "app/speech/PassageIssues.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/pipeline/PipelineStore.h"

namespace nolt::test {
namespace {

class PassageIssuesTest : public PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        ASSERT_TRUE(store);
        issues.emplace(*store, loop.clock());
    }
    // A meeting with one system-audio passage `text`.
    UUID meetingWith(const std::string& text) {
        Meeting meeting(Timestamp(0));
        AudioArtifact part;
        part.source = AudioArtifact::Source::system;
        part.relativePath = "system-run-0.m4a";
        wrong = TranscriptSegment{
            .audioArtifactID = part.id, .source = part.source, .startSeconds = 205.9, .endSeconds = 210, .text = text};
        meeting.audio.push_back(part);
        meeting.transcriptSegments.push_back(wrong);
        return add(std::move(meeting));
    }

    std::optional<PassageIssues> issues;
    TranscriptSegment wrong;
};

TEST_F(PassageIssuesTest, aMarkIsSavedOnTheMeetingAndItsContextPublished) {
    const UUID id = meetingWith("We ship on Friday.");
    loop.advance(30);

    ASSERT_TRUE(issues->markPassageIssue(PassageProblem::wrongWords, wrong, id));
    ASSERT_EQ(stored(id).passageIssues.size(), 1u);
    const PassageIssue& issue = stored(id).passageIssues[0];
    EXPECT_EQ(issue.segmentID, wrong.id);
    EXPECT_EQ(issue.kind, PassageProblem::wrongWords);
    EXPECT_EQ(issue.markedAt, loop.clock().now());
    ASSERT_TRUE(issues->passageFeedback.get());
    EXPECT_EQ(issues->passageFeedback.get()->source, "system");
    EXPECT_EQ(issues->passageFeedback.get()->excerpt, "We ship on Friday.");

    // Marking again keeps both, in marking order, and publishes the second.
    ASSERT_TRUE(issues->markPassageIssue(PassageProblem::missingAudio, wrong, id));
    ASSERT_EQ(stored(id).passageIssues.size(), 2u);
    EXPECT_EQ(stored(id).passageIssues[1].kind, PassageProblem::missingAudio);
    EXPECT_EQ(issues->passageFeedback.get()->kind, PassageProblem::missingAudio);
}

TEST_F(PassageIssuesTest, aMeetingTheStoreDoesNotHoldKeepsNothingAndThePreviousContext) {
    const UUID id = meetingWith("We ship on Friday.");
    ASSERT_TRUE(issues->markPassageIssue(PassageProblem::wrongSpeaker, wrong, id));
    const std::optional<PassageFeedbackContext> before = issues->passageFeedback.get();

    EXPECT_FALSE(issues->markPassageIssue(PassageProblem::wrongWords, wrong, UUID::random()));
    EXPECT_EQ(issues->passageFeedback.get(), before);
    EXPECT_EQ(stored(id).passageIssues.size(), 1u);
}

}  // namespace
}  // namespace nolt::test
