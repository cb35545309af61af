// The written library answer through the app's real AI client and Ollama client, over the real
// HTTP transport, against a loopback server answering as OpenAI's chat API and as Ollama's:
// cited answers, an uncited one, a refusal, a rate limit and a dropped connection, each with
// what is booked as usage.
#include <algorithm>

#include "app/ai/AIClient.h"
#include "app/ask/LibraryAskModelFixture.h"
#include "app/pipeline/AIClientService.h"
#include "app/writers/OllamaClient.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/http/OllamaReplies.h"
#include "support/platform/MemoryKeyStore.h"

namespace nolt::test {
namespace {

class WrittenLibraryAnswerWritersTest : public LibraryAskModelFixture {
protected:
    void SetUp() override {
        LibraryAskModelFixture::SetUp();
        keys.items[{ProviderKeyStore::service(), std::string(AIProvider(AIProvider::openAI).id())}] = "sk-loopback";
        client.ollama = ollama.forAIClient();
        ai.writeThrough = &service;
        server.route("GET", "/api/tags", OllamaReplies::tags({{"llama3.2", 2'000'000'000}}));
    }

    std::expected<LibraryAskAnswer, std::string> write(ModelChoice choice) {
        std::optional<std::expected<LibraryAskAnswer, std::string>> result;
        TaskScope scope(loop);
        scope.spawn(storeResult(WrittenLibraryAnswer::write(*model, sevenSources(), choice), result));
        settle([&] { return result.has_value(); });
        return *result;
    }
    // Seven sources, the odd ones from the launch meeting and the even ones from the pricing
    // meeting, so that [1] and [7] are both the launch's.
    LibraryAskPrompt::Built sevenSources() {
        LibraryAskPrompt::Built built;
        for (int n = 1; n <= 7; ++n) {
            AskEvidence source;
            source.meetingID = n % 2 == 1 ? launch : pricing;
            built.sources.push_back(source);
        }
        built.system = "Answer from the numbered sources.";
        built.user = "When is the launch?";
        return built;
    }
    std::size_t usageRecords() { return meeting(launch).aiUsage.size() + meeting(pricing).aiUsage.size(); }

    LoopbackHTTPServer server;
    CurlHTTPTransport transport{services.files, CurlHTTPTransport::Options{.userAgent = "Nolt"}};
    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    AIClient client{transport, keyStore, services.files, services.log,
                    AIClient::Options{.endpoints = {.openAI = server.url("/v1")}}};
    AIClientService service{client};
    OllamaClient ollama{transport, audioFiles, services.workers,
                        OllamaClient::Options{.baseURL = server.url(""), .vettedTags = {"llama3.2"}}};
};

std::string openAIReply(std::string_view content) {
    return R"({"choices":[{"index":0,"message":{"role":"assistant","content":")" + std::string(content) +
           R"("}}],"usage":{"prompt_tokens":40,"completion_tokens":9}})";
}

TEST_F(WrittenLibraryAnswerWritersTest, EachWriterAnswersAsItsAPIDoesAndOnlyAReplyIsBooked) {
    using Support = LibraryAskAnswer::Support;
    const ModelChoice openAI(AIProvider::openAI, "gpt-4.1-mini");
    const ModelChoice local(AIProvider::ollama, "llama3.2");
    struct Case {
        std::string name;
        ModelChoice choice;
        std::string path;
        HTTPReplies::Handler reply;
        // The cited numbers and the support of an answer, or the failure's sentence.
        std::vector<std::int64_t> cited;
        Support support = Support::unanswerable;
        std::string failure;
    };
    const auto ollamaSays = [](std::string text) {
        return OllamaReplies::chat([text](const OllamaReplies::ChatMessages&) { return text; });
    };
    const std::vector<Case> cases = {
        {"OpenAI cites [1] and [7]", openAI, "/v1/chat/completions",
         HTTPReplies::json(200, openAIReply("The launch moves to Friday [1]; the pricing page follows [7].")), {1, 7},
         Support::unverifiedOnly, ""},
        {"Ollama cites [7] and [1]", local, "/api/chat", ollamaSays("Pricing follows [7] the Friday launch [1]."),
         {7, 1}, Support::unverifiedOnly, ""},
        {"OpenAI answers without citations", openAI, "/v1/chat/completions",
         HTTPReplies::json(200, openAIReply("The launch moves to Friday.")), {}, Support::noCitations, ""},
        {"Ollama refuses", local, "/api/chat", ollamaSays("NO_ANSWER: The sources do not say."), {},
         Support::unanswerable, ""},
        {"OpenAI limits the rate", openAI, "/v1/chat/completions",
         HTTPReplies::json(429, R"({"error":{"message":"Rate limit reached. Try again in 20s."}})"), {},
         Support::unanswerable, "429: Rate limit reached. Try again in 20s."},
        {"Ollama limits the rate", local, "/api/chat", HTTPReplies::json(429, R"({"error":"too many requests"})"), {},
         Support::unanswerable, "Ollama: too many requests"},
        {"OpenAI drops the connection", openAI, "/v1/chat/completions",
         HTTPReplies::truncated(200, openAIReply("The launch moves to Friday [1]."), 20), {}, Support::unanswerable,
         "The connection to the server was lost. Try again."},
        {"Ollama hangs up", local, "/api/chat", HTTPReplies::hangUp(), {}, Support::unanswerable,
         "The connection to the server was lost. Try again."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        server.route("POST", each.path, each.reply);
        const std::size_t booked = usageRecords();
        const std::size_t sent = server.requests().size();

        const std::expected<LibraryAskAnswer, std::string> answer = write(each.choice);

        const std::vector<RecordedHTTPRequest> requests = server.requests();
        const auto asked = std::find_if(requests.begin() + static_cast<std::ptrdiff_t>(sent), requests.end(),
                                        [&](const RecordedHTTPRequest& r) { return r.path == each.path; });
        ASSERT_NE(asked, requests.end());
        EXPECT_NE(asked->body.find("When is the launch?"), std::string::npos);
        EXPECT_NE(asked->body.find("Answer from the numbered sources."), std::string::npos);
        if (each.failure.empty()) {
            ASSERT_TRUE(answer) << answer.error();
            EXPECT_EQ(answer->cited, each.cited);
            EXPECT_EQ(answer->support, each.support);
            EXPECT_EQ(usageRecords(), booked + 1) << "a reply, a refusal included, is booked once";
            // The first cited source's meeting, else the first source's: the launch either way.
            EXPECT_EQ(meeting(launch).aiUsage.back().model, each.choice.model);
        } else {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error(), each.failure);
            EXPECT_EQ(usageRecords(), booked) << "a failed call books nothing";
        }
    }
    const std::vector<RecordedHTTPRequest> requests = server.requests();
    const auto toOpenAI = std::find_if(requests.begin(), requests.end(),
                                       [](const RecordedHTTPRequest& r) { return r.path == "/v1/chat/completions"; });
    ASSERT_NE(toOpenAI, requests.end());
    EXPECT_EQ(toOpenAI->header("Authorization"), "Bearer sk-loopback");
}

}  // namespace
}  // namespace nolt::test
