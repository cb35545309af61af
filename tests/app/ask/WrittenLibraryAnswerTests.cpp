// The app model's written library answer: the checks before the budget and the budget before
// the writer, the reply cut to 6,000 characters before parsing, and the usage booked to the
// first cited source's meeting, also for a refusal; nothing booked for a failed call.
#include "app/ask/WrittenLibraryAnswer.h"

#include "app/ask/LibraryAskModelFixture.h"
#include "support/app/FakeBudgetCheck.h"

namespace nolt::test {
namespace {

// Each test calls write() with a prompt and a model choice, then reads the outcome from the
// returned answer or error, the fake budget's approvals, the scripted writer `ai` and the usage
// lists of the two meetings. Usage adds up within a test, so the order of the calls matters to the
// counts.
class WrittenLibraryAnswerTest : public LibraryAskModelFixture {
protected:
    // Runs the coroutine to its end on the test's loop. `scope` is declared last and so destroyed
    // first, while the `result` and `answers` its task uses still exist.
    std::expected<LibraryAskAnswer, std::string> write(LibraryAskPrompt::Built built, ModelChoice choice) {
        std::optional<std::expected<LibraryAskAnswer, std::string>> result;
        WrittenLibraryAnswer answers(*model);
        TaskScope scope(loop);
        scope.spawn(storeResult(answers.write(std::move(built), choice), result));
        settle([&] { return result.has_value(); });
        return *result;
    }
    // Citation numbers count from 1, so [1] is the launch meeting and [2] the pricing meeting.
    LibraryAskPrompt::Built twoSources() {
        LibraryAskPrompt::Built built;
        AskEvidence first;
        first.meetingID = launch;
        AskEvidence second;
        second.meetingID = pricing;
        built.sources = {first, second};
        built.system = "system";
        built.user = "user";
        return built;
    }
};

TEST_F(WrittenLibraryAnswerTest, TheChecksComeBeforeTheBudgetAndTheBudgetBeforeTheWriter) {
    FakeBudgetCheck budget;
    budget.answer = ProcessingError::budgetPaused("Over budget.");
    model->budgetCheck.set(budget);
    const ModelChoice openAI(AIProvider::openAI, "gpt-4o");
    EXPECT_EQ(write(LibraryAskPrompt::Built{}, openAI).error(), "There were no sources to answer from.");
    EXPECT_EQ(write(twoSources(), ModelChoice(AIProvider::whisper, "base")).error(),
              "Choose a writing model in Settings to get a written answer.");
    // Neither the empty prompt nor the whisper choice got as far as asking for approval.
    EXPECT_TRUE(budget.approvals.empty());
    EXPECT_FALSE(write(twoSources(), openAI));
    EXPECT_EQ(budget.approvals.size(), 1u);
    EXPECT_TRUE(ai.writings.empty());
    EXPECT_TRUE(meeting(launch).aiUsage.empty());
}

TEST_F(WrittenLibraryAnswerTest, TheReplyIsCutBeforeParsingAndUsageGoesToTheFirstCitedMeeting) {
    // 5,998 letters and "[2" make 6,000 characters, so the cut takes the closing bracket and all
    // of "[1]", leaving nothing to parse as a citation.
    ai.writingAnswers.push_back(
        AIResult{.text = std::string(5'998, 'a') + "[2] [1]", .inputTokens = 5, .outputTokens = 6});
    std::expected<LibraryAskAnswer, std::string> answer = write(twoSources(), ModelChoice(AIProvider::ollama, "m"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->cited.empty()) << "a citation across the cut is lost";
    EXPECT_EQ(meeting(launch).aiUsage.size(), 1u) << "an uncited answer books to the first source";

    // Only the second source is cited, so the booking moves from the launch meeting to pricing.
    ai.writingAnswers.push_back(AIResult{.text = "Pricing [2].", .inputTokens = 5, .outputTokens = 6});
    ASSERT_TRUE(write(twoSources(), ModelChoice(AIProvider::ollama, "m")));
    ASSERT_EQ(meeting(pricing).aiUsage.size(), 1u);
    EXPECT_EQ(meeting(pricing).aiUsage[0].inputTokens, 5);

    // A refusal cites nothing and falls back to the first source, bringing launch to two records.
    ai.writingAnswers.push_back(
        AIResult{.text = "NO_ANSWER: not in the sources.", .inputTokens = 5, .outputTokens = 6});
    std::expected<LibraryAskAnswer, std::string> refusal = write(twoSources(), ModelChoice(AIProvider::ollama, "m"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->support, LibraryAskAnswer::Support::unanswerable);
    EXPECT_EQ(meeting(launch).aiUsage.size(), 2u);

    ai.writingAnswers.push_back(std::unexpected(AIError::providerMessage("Rate limited.")));
    EXPECT_EQ(write(twoSources(), ModelChoice(AIProvider::ollama, "m")).error(), "Rate limited.");
    // Still the two from the uncited answer and the refusal.
    EXPECT_EQ(meeting(launch).aiUsage.size(), 2u);
}

}  // namespace
}  // namespace nolt::test
