// Generating with a random-weight model through nolt-llm. The text is noise, but greedy
// generation with a fixed model is deterministic, so stop strings and token counts are chosen
// from a first run and checked on a second.
#include "HelperProcess.h"
#include "HelperSteps.h"
#include "llmprotocol/ChatFormatting.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

// Each test gets its own helper process with the "chat" model loaded, so no test sees state left
// by another. A fatal failure in SetUp keeps the test body from running.
class NoltLlmGenerate : public testing::Test {
protected:
    void SetUp() override {
        // The ready line comes before any answer, so it has to be read off first.
        ASSERT_TRUE(expectReady(helper_));
        ASSERT_TRUE(loadModel(helper_, "load", "chat", kContext));
    }

    // Gives each request a new id, starting at "1", so that its events can be told from those of
    // earlier runs.
    Generation run(const LLMGenerateRequest& generateRequest) {
        return generate(helper_, std::to_string(++requests_), generateRequest);
    }

    // Small enough for a test to fill quickly. The refusal messages expected below spell out 512
    // and 496, so they change with it.
    static constexpr int64_t kContext = 512;
    HelperProcess helper_;
    int requests_ = 0;
};

TEST_F(NoltLlmGenerate, StreamsTokensAndEndsWithStatistics) {
    helper_.send(request("health", LLMRequestBody::Health{}));
    // Taken before the first generation, as the baseline for the peak figures checked below.
    const int64_t footprintBefore = std::get<LLMHealth>(helper_.nextEvent()->body.value).footprintBytes;

    const Generation first = run(generateRequest(24));
    ASSERT_TRUE(first.done);
    const LLMGenerationStats& stats = first.done->stats;
    EXPECT_EQ(stats.stopReason, LLMStopReason::maxTokens);
    EXPECT_EQ(stats.generatedTokens, 24);
    EXPECT_GT(stats.promptTokens, 10);
    EXPECT_GT(stats.promptSeconds, 0);
    EXPECT_GT(stats.generateSeconds, 0);
    EXPECT_FALSE(first.tokens.empty());
    // The events carry the raw text; "done" carries it cleaned.
    EXPECT_EQ(first.done->text, ChatFormatting::cleanOutput(first.streamed()));
    // Peak resident memory is in bytes: about what the process held before, or more (KiB
    // figures would be a thousand times smaller).
    ASSERT_TRUE(stats.peakResidentBytes);
    // Resident size and footprint are different measures, so half the baseline is asked for: loose
    // enough for their difference, yet far above a figure in KiB.
    EXPECT_GT(*stats.peakResidentBytes, footprintBefore / 2);
    EXPECT_GE(stats.peakFootprintBytes, footprintBefore);

    // The same request in the same process: equal tokens also show that the first run left nothing
    // behind that changes the second.
    const Generation second = run(generateRequest(24));
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.tokens, first.tokens) << "greedy generation is deterministic";
}

TEST_F(NoltLlmGenerate, TokenLimitAllowsAtLeastOneToken) {
    // Limits of 0 and below are raised to 1, not treated as unlimited or as an error.
    for (const int64_t maxTokens : {int64_t{0}, int64_t{-3}, int64_t{1}}) {
        const Generation generation = run(generateRequest(maxTokens));
        ASSERT_TRUE(generation.done);
        EXPECT_EQ(generation.done->stats.generatedTokens, 1) << maxTokens;
        EXPECT_EQ(generation.done->stats.stopReason, LLMStopReason::maxTokens) << maxTokens;
    }
}

TEST_F(NoltLlmGenerate, StopStringSplitOverTokensEndsTheGeneration) {
    // This run without stop strings supplies the text from which the stop is cut; eight pieces
    // leave room for the sixth and seventh.
    const Generation reference = run(generateRequest(40));
    ASSERT_TRUE(reference.done);
    ASSERT_GE(reference.tokens.size(), 8u);
    // A stop that begins inside the sixth token piece and ends inside the seventh.
    size_t sixth = 0;
    for (size_t i = 0; i < 5; ++i) {
        sixth += reference.tokens[i].size();
    }
    const std::string streamed = reference.streamed();
    // The last byte of the sixth piece. With pieces of 4 bytes each, `sixth` is 20 and `start` is
    // 23; the stop then takes bytes 23 to 25, of which 24 and 25 belong to the seventh piece.
    const size_t start = sixth + reference.tokens[5].size() - 1;
    const std::string stop = streamed.substr(start, 1 + std::min<size_t>(2, reference.tokens[6].size()));
    // Random text can repeat itself, so the stop may occur before `start`. Generation ends at the
    // first occurrence, hence the search instead of a cut at `start`.
    const std::string before = streamed.substr(0, streamed.find(stop));

    // The stop that matches is second in the list, so checking just the first entry would fail
    // here.
    const Generation stopped = run(generateRequest(40, {"never appears", stop}));
    ASSERT_TRUE(stopped.done);
    EXPECT_EQ(stopped.done->stats.stopReason, LLMStopReason::stopString);
    // The stop's first byte arrives with an earlier token than its end. Equality therefore
    // requires that text which may begin a stop is held back until the next tokens settle it.
    EXPECT_EQ(stopped.streamed(), before);
    EXPECT_EQ(stopped.done->text, ChatFormatting::cleanOutput(before));
    for (const std::string& token : stopped.tokens) {
        EXPECT_EQ(token.find(stop), std::string::npos);
    }
    EXPECT_LT(stopped.done->stats.generatedTokens, 40);
}

TEST_F(NoltLlmGenerate, FullContextEndsTheGeneration) {
    // Far more than the window can hold, so the window sets the limit and the reason is
    // contextFull, not maxTokens.
    const Generation generation = run(generateRequest(100'000));
    ASSERT_TRUE(generation.done);
    const LLMGenerationStats& stats = generation.done->stats;
    EXPECT_EQ(stats.stopReason, LLMStopReason::contextFull);
    // The last position stays unused: a prompt of 30 tokens would leave 481 to generate, 511 in
    // all.
    EXPECT_EQ(stats.promptTokens + stats.generatedTokens, kContext - 1);
}

TEST_F(NoltLlmGenerate, PromptMustLeaveSixteenTokensOfTheContext) {
    // Find the user text whose prompt is exactly C - 17 tokens: each " x" adds one token.
    auto promptTokens = [&](int words) {
        std::string user;
        for (int i = 0; i < words; ++i) {
            user += " x";
        }
        // One generated token is enough, since just the prompt's count is wanted.
        const Generation generation = run(generateRequest(1, {}, user));
        // A refused prompt gives -1, which makes the comparisons below fail instead of reading an
        // absent result.
        return generation.done ? generation.done->stats.promptTokens : -1;
    };
    // Includes what the system text and chat format add, so the length is measured rather than
    // assumed.
    const int64_t base = promptTokens(10);
    ASSERT_EQ(promptTokens(11), base + 1) << "the test needs one token per word";
    // With a base of 40, for example, 495 - 40 = 455 more words are needed, 465 in all. This holds
    // only while each word adds one token, as checked just above.
    const int words = static_cast<int>(10 + (kContext - 17 - base));
    ASSERT_EQ(promptTokens(words), kContext - 17);

    std::string user;
    // One word past the longest accepted prompt: 496 tokens, which with the 16 reserved ones reach
    // 512.
    for (int i = 0; i < words + 1; ++i) {
        user += " x";
    }
    const Generation refused = run(generateRequest(1, {}, user));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, LLMErrorCode::contextOverflow);
    EXPECT_EQ(refused.error->message, "This text is 496 tokens; the note writer's window is 512.");
    EXPECT_TRUE(refused.tokens.empty());
}

TEST_F(NoltLlmGenerate, TextFarBeyondTheWindowIsRefusedByItsSize) {
    std::string user;
    while (user.size() < 20'000'000) {
        user += "the meeting went on and on. ";
    }
    const Generation refused = run(generateRequest(1, {}, user));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, LLMErrorCode::contextOverflow);
    // The text is reported as a lower bound, not an exact count, so the test leaves the figure
    // between the two ends open.
    EXPECT_TRUE(refused.error->message.starts_with("This text is more than ")) << refused.error->message;
    EXPECT_TRUE(refused.error->message.ends_with(" tokens; the note writer's window is 512."))
        << refused.error->message;
    // The helper goes on serving.
    EXPECT_TRUE(run(generateRequest(2)).done);
}

TEST_F(NoltLlmGenerate, ConsecutiveGenerationsDoNotInterleave) {
    // Both requests are written before any answer is read, so the second can already be waiting
    // while the first generates.
    helper_.send(request("a", generateRequest(30)));
    helper_.send(request("b", generateRequest(30)));
    const Generation first = collect(helper_, "a");
    ASSERT_TRUE(first.done);
    EXPECT_TRUE(first.otherEvents.empty()) << "events of the second generation came before the first ended";
    const Generation second = collect(helper_, "b");
    ASSERT_TRUE(second.done);
    // Both prompts are the same, so a context not cleared in between would show as different
    // tokens.
    EXPECT_EQ(second.tokens, first.tokens) << "nothing carries over from one generation to the next";
}

// Stands outside the fixture because it needs another model, one whose first generated token ends
// the text. The limit of 50 is thus never reached.
TEST(NoltLlmGenerateEnd, EndOfTextTokenIsNeitherCountedNorShown) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    ASSERT_TRUE(loadModel(helper, "load", "ends-at-once", 1024));
    const Generation generation = generate(helper, "1", generateRequest(50));
    ASSERT_TRUE(generation.done);
    EXPECT_EQ(generation.done->stats.stopReason, LLMStopReason::endOfText);
    EXPECT_EQ(generation.done->stats.generatedTokens, 0);
    EXPECT_TRUE(generation.tokens.empty());
    EXPECT_EQ(generation.done->text, "");
}

}  // namespace
}  // namespace nolt::test
