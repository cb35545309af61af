// What a report about a marked passage carries by default, and what only with the passage's
// words.
#include <gtest/gtest.h>

#include "app/speech/PassageFeedbackContext.h"
#include "core/capture/CaptureReceipt.h"

namespace nolt::test {
namespace {

// Each round makes a context from the same segment and checks two sides of it: excerpt and
// hintsDescription may carry the passage's words and the spelling hints, while safeDescription
// holds only the issue, the track, the time and the helper summary. "Zoë" stands in the passage
// and in the hints of two cases, so the final search catches a leak from either.
TEST(PassageFeedbackContext, DescribesTheProblemWithoutThePassagesWords) {
    Meeting meeting;
    TranscriptSegment segment;
    // The record made in the loop copies this ID, which is what ties it to the passage.
    segment.audioArtifactID = UUID::random();
    segment.source = AudioArtifact::Source::system;
    // Shown as 03:25: 205.9 s is 3 minutes and 25.9 s, and the fraction is dropped, not rounded up
    // to 26.
    segment.startSeconds = 205.9;
    segment.text = "Ship it on Friday, Zoë said.";
    struct Case {
        std::string name;
        std::optional<std::vector<std::string>> vocabulary;
        // An absent list means the helper did not run; an empty one means it ran and changed
        // nothing. The two give different summaries, so they must not be merged.
        std::optional<std::vector<std::string>> boosted;
        std::string helper;
        std::optional<std::string> hints;
    };
    const std::vector<Case> cases = {
        {"no record", std::nullopt, std::nullopt, "no hints given", std::nullopt},
        {"ran, changed nothing", std::vector<std::string>{"Zoë"}, std::vector<std::string>{}, "ran, changed nothing",
         "Spelling hints for this part: Zoë"},
        {"changed terms", std::vector<std::string>{"Zoë", "Nolt"}, std::vector<std::string>{"Zoë"}, "changed 1 term(s)",
         "Spelling hints for this part: Zoë, Nolt\nSpelling helper wrote in: Zoë"},
        {"did not run", std::vector<std::string>{"a", "b", "c"}, std::nullopt, "did not run (3 hints given)",
         "Spelling hints for this part: a, b, c"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The meeting is shared by the cases, so the previous case's record has to go first.
        meeting.transcriptionRecords.clear();
        // With both lists absent no record is added at all, which is how the "no hints given" case
        // arises.
        if (test.vocabulary || test.boosted) {
            TranscriptionRecord record;
            record.audioArtifactID = segment.audioArtifactID;
            record.vocabulary = test.vocabulary;
            record.boostedTerms = test.boosted;
            meeting.transcriptionRecords.push_back(record);
        }
        const auto context = PassageFeedbackContext::make(PassageProblem::wrongWords, segment, meeting);
        EXPECT_EQ(context.excerpt, segment.text);
        EXPECT_EQ(context.helperSummary(), test.helper);
        EXPECT_EQ(context.hintsDescription(), test.hints);
        EXPECT_EQ(context.safeDescription(),
                  "Passage issue: Wrong words\nTrack: system\nMeeting time: 03:25\nSpelling helper: " + test.helper);
        EXPECT_EQ(context.safeDescription().find("Zoë"), std::string::npos);
    }
}

TEST(PassageFeedbackContext, NamesTheLastCaptureRunsReceipt) {
    Meeting meeting;
    CaptureRunSummary run;
    run.startedAt = Timestamp(1000);
    run.endedAt = Timestamp(1600);
    run.microphoneBuffers = 100;
    run.microphoneFiles = 1;
    meeting.captureRuns.push_back(run);
    TranscriptSegment segment;
    segment.source = AudioArtifact::Source::microphone;
    const auto context = PassageFeedbackContext::make(PassageProblem::missingAudio, segment, meeting);
    // Fatal on purpose, since the next checks dereference the receipt.
    ASSERT_TRUE(context.receipt);
    const CaptureReceipt receipt(run);
    // Only the start is compared, so the receipt may go on after the headline.
    EXPECT_EQ(context.receipt->substr(0, receipt.headline().size()), receipt.headline());
    // The line breaks on both sides require the receipt to have a line of its own, with more text
    // after it.
    EXPECT_NE(context.safeDescription().find("\nCapture receipt: " + *context.receipt + "\n"), std::string::npos);
}

}  // namespace
}  // namespace nolt::test
