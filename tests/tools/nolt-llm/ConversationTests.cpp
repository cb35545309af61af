// nolt-llm over its pipes, without a model: the version line, the ready line, unreadable and
// over-long lines, framing across reads, and the answers that need no model.
#include "HelperProcess.h"
#include "HelperSteps.h"
#include "llmprotocol/LLMHelperProtocol.h"
#include "llmprotocol/LLMLineCodec.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

const std::string kReadyLine =
    R"js({"event":"ready","id":"","protocolVersion":1,"runtime":"llama.cpp v0.4.0 (CPU)"})js";
const std::string kUnreadableLine =
    R"js({"code":"badRequest","event":"error","id":"","message":"Unreadable request."})js";

TEST(NoltLlmProgram, VersionPrintsTheProtocolLineWherever) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> argumentZero;
    };
    const Case cases[] = {
        {{"--version"}, std::nullopt},
        {{"--other", "--version"}, std::nullopt},
        {{}, std::string("--version")},
    };
    for (const Case& c : cases) {
        HelperProcess helper({.arguments = c.arguments, .argumentZero = c.argumentZero});
        EXPECT_EQ(helper.readLine(), "nolt-llm protocol 1, llama.cpp v0.4.0 (CPU)");
        EXPECT_EQ(helper.wait(), 0);
        EXPECT_EQ(helper.remainingOutput(), "");
        EXPECT_EQ(helper.standardError(), "");
    }
}

TEST(NoltLlmProgram, ClosedInputGivesTheReadyLineOnly) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--verbose"}}) {
        HelperProcess helper({.arguments = arguments});
        helper.closeInput();
        EXPECT_EQ(helper.readLine(), kReadyLine);
        EXPECT_EQ(helper.wait(), 0);
        EXPECT_EQ(helper.remainingOutput(), "");
    }
}

TEST(NoltLlmProgram, UnreadableLinesAreAnsweredAndTheProgramGoesOn) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    const char* unreadable[] = {
        "not json",
        "   ",
        R"js({"op":"health"})js",
        R"js({"id":"1","op":"HEALTH"})js",
        R"js({"id":"1","op":""})js",
        R"js({"id":"1","op":"generate","generate":{"system":"s","user":"u","maxTokens":1,"stop":[],"temperature":0,"seed":-1}})js",
        "\r",
    };
    for (const char* line : unreadable) {
        ASSERT_TRUE(helper.write(std::string(line) + "\n"));
        EXPECT_EQ(helper.readLine(), kUnreadableLine) << line;
    }
    // An empty line is no request at all; the health request after it is the next answer.
    helper.write("\n");
    helper.send(request("after", LLMRequestBody::Health{}));
    const std::optional<LLMEvent> health = helper.nextEvent();
    ASSERT_TRUE(health);
    EXPECT_EQ(health->id, "after");
    EXPECT_TRUE(std::holds_alternative<LLMHealth>(health->body.value));
}

TEST(NoltLlmProgram, OverLongLineIsCutAndItsTailAnsweredOnce) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    // One request line longer than the limit whose line feed comes in a later write: the
    // program drops the part it holds when the limit passes and reads the rest as a line.
    // The first write passes the limit by more than a pipe can hold, so the program has read
    // past the limit before the line feed can reach it.
    constexpr size_t kMoreThanAPipeHolds = 2 << 20;
    std::string line = R"js({"id":"big","op":"generate","generate":{"system":"s","user":")js";
    line.append(static_cast<size_t>(LLMHelperProtocol::kMaxLineBytes) + kMoreThanAPipeHolds, 'x');
    ASSERT_TRUE(helper.write(line));
    ASSERT_TRUE(helper.write(R"js(","maxTokens":1,"stop":[],"temperature":0,"seed":1}})js"
                             "\n"));
    EXPECT_EQ(helper.readLine(), kUnreadableLine);
    helper.send(request("next", LLMRequestBody::Health{}));
    const std::optional<LLMEvent> next = helper.nextEvent();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, "next");
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.remainingOutput(), "");
}

TEST(NoltLlmProgram, RequestsSplitOrJoinedAcrossWritesAreEachHandledOnce) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));
    const std::string first = *LLMLineCodec::encode(request("1", LLMRequestBody::Health{}));
    const std::string second = *LLMLineCodec::encode(request("2", LLMRequestBody::Health{}));
    const std::string third = *LLMLineCodec::encode(request("3", LLMRequestBody::Health{}));
    helper.write(first + second.substr(0, 5));
    helper.write(second.substr(5, 7));
    helper.write(second.substr(12) + third);
    for (const char* id : {"1", "2", "3"}) {
        const std::optional<LLMEvent> answer = helper.nextEvent();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->id, id);
    }
    // A last request without its line feed is never run.
    helper.write(R"js({"id":"4","op":"health"})js");
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.remainingOutput(), "");
}

TEST(NoltLlmProgram, AnswersThatNeedNoModel) {
    HelperProcess helper;
    ASSERT_TRUE(expectReady(helper));

    helper.send(request("1", LLMRequestBody::Health{}));
    const std::optional<LLMEvent> health = helper.nextEvent();
    ASSERT_TRUE(health);
    const auto* report = std::get_if<LLMHealth>(&health->body.value);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->loadedModelPath, std::nullopt);
    EXPECT_FALSE(report->generating);
    EXPECT_GT(report->footprintBytes, 0);
    EXPECT_GT(report->availableMemoryBytes, 0);

    const Generation refused = generate(helper, "2", generateRequest(8));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, LLMErrorCode::notLoaded);
    EXPECT_EQ(refused.error->message, "No model is loaded.");

    // A cancel names no request and is never answered.
    helper.send(request("3", LLMRequestBody::Cancel{}));
    helper.send(request("4", LLMRequestBody::Unload{}));
    const std::optional<LLMEvent> unloaded = helper.nextEvent();
    ASSERT_TRUE(unloaded);
    EXPECT_EQ(unloaded->id, "4");
    EXPECT_TRUE(std::holds_alternative<LLMEventBody::Unloaded>(unloaded->body.value));

    helper.send(request("5", LLMRequestBody::Shutdown{}));
    EXPECT_EQ(helper.readLine(), R"js({"event":"unloaded","id":"5"})js");
    EXPECT_EQ(helper.wait(), 0);
}

}  // namespace
}  // namespace nolt::test
