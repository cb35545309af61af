// Cancelling, health questions during a generation, shutdown and the end of input, driven
// over nolt-llm's pipes. Every wait is for an event, never for time: a long generation is one
// whose token limit and context would take minutes, stopped as soon as its first token shows.
#include "HelperProcess.h"
#include "HelperSteps.h"
#include "llmprotocol/ChatFormatting.h"
#include "llmprotocol/LLMLineCodec.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

constexpr int64_t kLongContext = 32768;
constexpr int64_t kEndless = 1'000'000;

class NoltLlmLifecycle : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(expectReady(helper_));
        ASSERT_TRUE(loadModel(helper_, "load", "chat", kLongContext));
    }

    // Sends a generation that would run for minutes and waits for its first token.
    void startLongGeneration(const std::string& id) {
        helper_.send(request(id, generateRequest(kEndless)));
        const std::optional<LLMEvent> first = helper_.nextEvent();
        ASSERT_TRUE(first);
        ASSERT_EQ(first->id, id);
        ASSERT_TRUE(std::holds_alternative<LLMEventBody::Token>(first->body.value)) << first->body.name();
        firstToken_ = std::get<LLMEventBody::Token>(first->body.value).text;
    }

    HelperProcess helper_;
    std::string firstToken_;
};

TEST_F(NoltLlmLifecycle, CancelEndsTheRunningGenerationWithItsTextSoFar) {
    startLongGeneration("1");
    helper_.send(request("2", LLMRequestBody::Cancel{}));
    Generation rest = collect(helper_, "1");
    ASSERT_TRUE(rest.done);
    EXPECT_EQ(rest.done->stats.stopReason, LLMStopReason::cancelled);
    EXPECT_LT(rest.done->stats.generatedTokens, kLongContext);
    EXPECT_EQ(rest.done->text, ChatFormatting::cleanOutput(firstToken_ + rest.streamed()));
}

TEST_F(NoltLlmLifecycle, CancelWhileNothingRunsHasNoEffect) {
    helper_.send(request("1", LLMRequestBody::Cancel{}));
    const Generation later = generate(helper_, "2", generateRequest(8));
    ASSERT_TRUE(later.done);
    EXPECT_EQ(later.done->stats.stopReason, LLMStopReason::maxTokens);
    EXPECT_EQ(later.done->stats.generatedTokens, 8);
}

TEST_F(NoltLlmLifecycle, CancelWhileTheGenerationWaitsBehindALoadHasNoEffect) {
    // One write, so the program reads all three at once: the cancel is seen while the load runs
    // and the generation still waits, and the generation clears it when it starts.
    std::string lines;
    for (const LLMRequest& next : {request("1", LLMLoadRequest{testModelPath("chat"), 1024, -1, false, std::nullopt}),
                                   request("2", generateRequest(8)), request("3", LLMRequestBody::Cancel{})}) {
        lines += *LLMLineCodec::encode(next);
    }
    helper_.write(lines);
    const std::optional<LLMEvent> loaded = helper_.nextEvent();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(std::holds_alternative<LLMLoadedInfo>(loaded->body.value)) << "a cancel never stops a load";
    const Generation generation = collect(helper_, "2");
    ASSERT_TRUE(generation.done);
    EXPECT_EQ(generation.done->stats.stopReason, LLMStopReason::maxTokens);
}

TEST_F(NoltLlmLifecycle, HealthIsAnsweredDuringAGeneration) {
    startLongGeneration("1");
    helper_.send(request("health", LLMRequestBody::Health{}));
    std::optional<LLMHealth> health;
    while (!health) {
        const std::optional<LLMEvent> event = helper_.nextEvent();
        ASSERT_TRUE(event);
        ASSERT_FALSE(std::holds_alternative<LLMEventBody::Done>(event->body.value)) << "done came before health";
        if (event->id == "health") {
            health = std::get<LLMHealth>(event->body.value);
        }
    }
    EXPECT_TRUE(health->generating);
    EXPECT_EQ(health->loadedModelPath, testModelPath("chat"));
    helper_.send(request("2", LLMRequestBody::Cancel{}));
    ASSERT_TRUE(collect(helper_, "1").done);
}

TEST_F(NoltLlmLifecycle, ShutdownWaitsForTheRunningGeneration) {
    helper_.send(request("1", generateRequest(200)));
    helper_.send(request("2", LLMRequestBody::Shutdown{}));
    helper_.send(request("3", LLMRequestBody::Health{}));
    const Generation generation = collect(helper_, "1");
    ASSERT_TRUE(generation.done);
    EXPECT_EQ(generation.done->stats.stopReason, LLMStopReason::maxTokens);
    // The health question may be answered at once, before the generation ends; nothing but
    // "unloaded" follows the generation.
    for (const LLMEvent& event : generation.otherEvents) {
        EXPECT_EQ(event.id, "3");
    }
    std::optional<LLMEvent> next = helper_.nextEvent();
    if (next && next->id == "3") {
        next = helper_.nextEvent();
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, "2");
    EXPECT_TRUE(std::holds_alternative<LLMEventBody::Unloaded>(next->body.value));
    EXPECT_EQ(helper_.wait(), 0);
    EXPECT_EQ(helper_.remainingOutput(), "");
}

TEST_F(NoltLlmLifecycle, RequestsQueuedAfterShutdownAreNeverRun) {
    helper_.send(request("1", LLMRequestBody::Shutdown{}));
    helper_.send(request("2", generateRequest(8)));
    helper_.send(request("3", LLMRequestBody::Unload{}));
    EXPECT_EQ(helper_.readLine(), R"js({"event":"unloaded","id":"1"})js");
    EXPECT_EQ(helper_.wait(), 0);
    EXPECT_EQ(helper_.remainingOutput(), "");
}

TEST_F(NoltLlmLifecycle, ClosedInputStopsTheGenerationAndSkipsWhatWaits) {
    startLongGeneration("1");
    // Work that a helper whose app has gone must not start: two more endless generations and
    // a load.
    helper_.send(request("2", generateRequest(kEndless)));
    helper_.send(request("3", LLMLoadRequest{testModelPath("chat"), kLongContext, -1, false, std::nullopt}));
    helper_.send(request("4", generateRequest(kEndless)));
    helper_.closeInput();

    const Generation running = collect(helper_, "1");
    ASSERT_TRUE(running.done);
    EXPECT_EQ(running.done->stats.stopReason, LLMStopReason::cancelled);
    EXPECT_EQ(helper_.wait(), 0);
    // No "unloaded", and nothing of the queued requests.
    EXPECT_EQ(helper_.remainingOutput(), "");
}

}  // namespace
}  // namespace nolt::test
