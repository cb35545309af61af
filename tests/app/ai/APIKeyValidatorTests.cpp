// The check of a pasted key against each provider's model list, served by the loopback server
// as the providers document it, and the sentences of every state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIClientFixture.h"
#include "app/ai/APIKeyProviderInfo.h"
#include "app/ai/APIKeyValidator.h"

namespace nolt::test {
namespace {

using StateKind = APIKeyState::Kind;

class APIKeyValidatorTest : public AIClientFixture {
protected:
    APIKeyState validate(std::string key, AIProvider provider, double timeout = APIKeyState::answerSeconds) {
        const APIKeyValidator validator(transport, timeout, options().endpoints);
        return finish(validator.validate(std::move(key), provider));
    }
};

TEST_F(APIKeyValidatorTest, EachProviderListsItsModelsWithTheKeyInAHeader) {
    struct Case {
        AIProvider provider;
        std::string path;
        std::string query;
        std::string keyHeader;
        std::string keyValue;
        std::string reply;
        int models;
    };
    const std::vector<Case> cases = {
        {AIProvider::openAI, "/v1/models", "", "Authorization", "Bearer sk-a",
         R"({"object":"list","data":[{"id":"a"},{"id":"b"},{"id":"c"}]})", 3},
        {AIProvider::groq, "/openai/v1/models", "", "Authorization", "Bearer sk-a", R"({"data":[{"id":"a"}]})", 1},
        {AIProvider::anthropic, "/v1/models", "limit=100", "x-api-key", "sk-a", R"({"data":[],"has_more":false})", 0},
        {AIProvider::gemini, "/v1beta/models", "pageSize=200", "x-goog-api-key", "sk-a",
         R"({"models":[{"name":"models/a"},{"name":"models/b"}]})", 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.provider.id()));
        server.route("GET", each.path, HTTPReplies::json(200, each.reply));
        const std::size_t before = server.requests().size();

        EXPECT_EQ(validate(" sk-a\n", each.provider), APIKeyState::valid(each.models));

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().path, each.path);
        EXPECT_EQ(requests.back().query, each.query);
        EXPECT_EQ(requests.back().header(each.keyHeader), each.keyValue);
        EXPECT_EQ(requests.back().target.find("sk-a"), std::string::npos);
    }
    EXPECT_EQ(server.requests()[2].header("anthropic-version"), "2023-06-01");
}

TEST_F(APIKeyValidatorTest, NothingIsSentForAnEmptyKeyOrAProviderWithoutKeys) {
    EXPECT_EQ(validate(" \n\t", AIProvider::openAI), APIKeyState::of(StateKind::empty));
    const APIKeyState ollama = validate("key", AIProvider::ollama);
    EXPECT_EQ(
        ollama.message(),
        "The provider had a problem (\u2068Ollama (local) does not use an API key\u2069). Try again in a minute.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(APIKeyValidatorTest, SilenceAndRefusalAreTimedOutAndUnreachable) {
    server.route("GET", "/v1/models", HTTPReplies::never());
    EXPECT_EQ(validate("sk-a", AIProvider::openAI, 0.2), APIKeyState::of(StateKind::timedOut));

    ProviderEndpoints refused;
    refused.groq = server.refusedURL("/openai/v1");
    const APIKeyValidator validator(transport, APIKeyState::answerSeconds, refused);
    EXPECT_EQ(finish(validator.validate("gsk_a", AIProvider::groq)),
              APIKeyState::withReason(StateKind::networkError, "offline or unreachable"));
}

TEST(APIKeyInterpretTest, StatusAndBodyDecideTheState) {
    struct Case {
        int status;
        std::string body;
        APIKeyState state;
    };
    const std::string longMessage(500, 'm');
    const std::vector<Case> cases = {
        {200, "not json", APIKeyState::valid(0)},
        {200, R"({"data":"x","models":[1,2]})", APIKeyState::valid(2)},
        {204, "", APIKeyState::valid(0)},
        {400, R"({"error":{"message":"API KEY not valid. Please pass a valid API key."}})",
         APIKeyState::withReason(StateKind::invalid, "not a valid key.")},
        {400, R"({"error":{"message":"Bad page size"}})",
         APIKeyState::withReason(StateKind::providerError, "HTTP 400")},
        {400, "", APIKeyState::withReason(StateKind::providerError, "HTTP 400")},
        {401, R"({"error":{"message":"anything"}})", APIKeyState::withReason(StateKind::invalid, "not a valid key.")},
        {403, R"({"error":{"message":")" + longMessage + R"("}})",
         APIKeyState::withReason(StateKind::invalid, std::string(160, 'm'))},
        {403, "{}", APIKeyState::withReason(StateKind::invalid, "this key doesn't have access.")},
        {429, "", APIKeyState::of(StateKind::rateLimited)},
        {500, "<html></html>", APIKeyState::withReason(StateKind::providerError, "HTTP 500")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.body);
        EXPECT_EQ(APIKeyValidator::interpret(each.status, each.body), each.state);
    }
}

TEST(APIKeyInterpretTest, StatesHaveTheirSentences) {
    EXPECT_EQ(APIKeyState::valid(0).message(), "Key works.");
    EXPECT_EQ(APIKeyState::valid(1).message(), "Key works. 1 model available.");
    EXPECT_EQ(APIKeyState::valid(3).message(), "Key works. 3 models available.");
    EXPECT_EQ(APIKeyState::withReason(StateKind::invalid, "not a valid key.").message(),
              "The provider rejected this key: \u2068not a valid key.\u2069 Copy it again from the key page.");
    EXPECT_EQ(
        APIKeyState::withReason(StateKind::networkError, "offline or unreachable").message(),
        "Couldn't reach the provider (\u2068offline or unreachable\u2069). Check your connection and try again, or save the "
        "key anyway.");
    EXPECT_EQ(APIKeyState::of(StateKind::timedOut).message(), "The provider didn't answer within " +
                                                                  std::to_string(APIKeyState::answerSeconds) +
                                                                  " seconds. Try again, or save the key anyway.");
    EXPECT_EQ(APIKeyState::of(StateKind::checking).message(), "Checking the key\u2026");
    EXPECT_EQ(APIKeyState::of(StateKind::saved).message(), "Saved in your keyring.");
}

TEST(APIKeyInterpretTest, FormWarningsAndProviderRows) {
    EXPECT_EQ(APIKeyValidator::formatWarning("abc", AIProvider::groq),
              "Groq keys usually start with gsk_. Check that you copied the whole key.");
    EXPECT_EQ(APIKeyValidator::formatWarning("  gsk_abc\n", AIProvider::groq), std::nullopt);
    EXPECT_EQ(APIKeyValidator::formatWarning("GSK_abc", AIProvider::groq).has_value(), true);
    EXPECT_EQ(APIKeyValidator::formatWarning(" \n", AIProvider::groq), std::nullopt);
    EXPECT_EQ(APIKeyValidator::formatWarning("abc", AIProvider::ollama), std::nullopt);

    std::vector<AIProvider> order;
    for (const auto& row : APIKeyProviderInfo::all()) {
        order.push_back(row.provider);
        EXPECT_EQ(row.keyHint, "Starts with " + std::string(*row.expectedPrefix));
    }
    EXPECT_EQ(order, (std::vector<AIProvider>{AIProvider::openAI, AIProvider::anthropic, AIProvider::gemini,
                                              AIProvider::groq}));
    EXPECT_EQ(APIKeyProviderInfo::info(AIProvider::groq)->transcriptionModel, "whisper-large-v3-turbo");
    EXPECT_FALSE(APIKeyProviderInfo::info(AIProvider::anthropic)->transcriptionModel);
    EXPECT_FALSE(APIKeyProviderInfo::info(AIProvider::whisper));
}

}  // namespace
}  // namespace nolt::test
