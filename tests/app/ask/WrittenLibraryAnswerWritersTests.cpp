// The written library answer through the app's real AI client and Ollama client, over the real
// HTTP transport, against a loopback server answering as OpenAI's chat API and as Ollama's:
// cited answers, an uncited one, a refusal, a rate limit and a dropped connection, each with
// what is booked as usage; and once through the built-in writer, the real nolt-llm with the
// generated tiny chat model.
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "app/ask/LibraryAskModelFixture.h"
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/WriterFixture.h"
#include "support/app/LoopbackWriters.h"
#include "support/http/HTTPReplies.h"

namespace nolt::test {
namespace {

// This computer's engines as the built-in writer alone.
class BuiltInWriterOnly final : public LocalEngines {
public:
    explicit BuiltInWriterOnly(EmbeddedLlamaRuntime& writer) : writer_(writer) {}

    Task<AIClient::Transcription> transcribe(std::filesystem::path, ModelChoice choice, TranscriptionLanguage,
                                             std::vector<std::string>) override {
        co_return std::unexpected(AIError::notSetUp(choice.provider()));
    }
    Task<AIClient::Writing> write(std::string instructions, std::string user, ModelChoice choice) override {
        return writer_.complete(std::move(instructions), std::move(user), std::move(choice.model));
    }

private:
    EmbeddedLlamaRuntime& writer_;
};

class WrittenLibraryAnswerWritersTest : public LibraryAskModelFixture {
protected:
    void SetUp() override {
        LibraryAskModelFixture::SetUp();
        ai.writeThrough = &writers.service;
    }

    std::expected<LibraryAskAnswer, std::string> write(ModelChoice choice) {
        std::optional<std::expected<LibraryAskAnswer, std::string>> result;
        WrittenLibraryAnswer answers(*model);
        TaskScope scope(loop);
        scope.spawn(storeResult(answers.write(sevenSources(), choice), result));
        // Virtual time moves with real time, so that the helper's short waits pass as they would.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!loop.runUntil([&] { return result.has_value(); }, 0.02)) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer in time");
            loop.advance(0.02);
        }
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

    LoopbackWriters writers{*this, {{"llama3.2", 2'000'000'000}}};
    LoopbackHTTPServer& server = writers.server;
};

std::string openAIReply(std::string_view content) { return LoopbackWriters::openAIReply(content); }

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
        {"OpenAI cites [1] and [7]",
         openAI,
         "/v1/chat/completions",
         HTTPReplies::json(200, openAIReply("The launch moves to Friday [1]; the pricing page follows [7].")),
         {1, 7},
         Support::unverifiedOnly,
         ""},
        {"Ollama cites [7] and [1]",
         local,
         "/api/chat",
         ollamaSays("Pricing follows [7] the Friday launch [1]."),
         {7, 1},
         Support::unverifiedOnly,
         ""},
        {"OpenAI answers without citations",
         openAI,
         "/v1/chat/completions",
         HTTPReplies::json(200, openAIReply("The launch moves to Friday.")),
         {},
         Support::noCitations,
         ""},
        {"Ollama refuses",
         local,
         "/api/chat",
         ollamaSays("NO_ANSWER: The sources do not say."),
         {},
         Support::unanswerable,
         ""},
        {"OpenAI limits the rate",
         openAI,
         "/v1/chat/completions",
         HTTPReplies::json(429, R"({"error":{"message":"Rate limit reached. Try again in 20s."}})"),
         {},
         Support::unanswerable,
         "429: \u2068Rate limit reached. Try again in 20s.\u2069"},
        {"Ollama limits the rate",
         local,
         "/api/chat",
         HTTPReplies::json(429, R"({"error":"too many requests"})"),
         {},
         Support::unanswerable,
         "Ollama: \u2068too many requests\u2069"},
        {"OpenAI drops the connection",
         openAI,
         "/v1/chat/completions",
         HTTPReplies::truncated(200, openAIReply("The launch moves to Friday [1]."), 20),
         {},
         Support::unanswerable,
         "The connection to the server was lost. Try again."},
        {"Ollama hangs up",
         local,
         "/api/chat",
         HTTPReplies::hangUp(),
         {},
         Support::unanswerable,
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

// A suite of its own: loading the model in the sanitized helper takes half a minute and more.
class WrittenLibraryAnswerBuiltInTest : public WrittenLibraryAnswerWritersTest {};

TEST_F(WrittenLibraryAnswerBuiltInTest, TheBuiltInWriterAnswersThroughNoltLLM) {
    const std::filesystem::path models = scratch / "models";
    std::filesystem::create_directories(models);
    std::filesystem::create_symlink(testModel("chat"), models / "chat.gguf");
    EmbeddedLlamaRuntime::Options options;
    options.helper = helperProgram();
    options.modelsRoot = models;
    // A small context keeps the tiny model's generation short.
    options.contextTokens = 1024;
    options.writers = {{.id = "tiny",
                        .displayName = "Tiny Writer",
                        .fileName = "chat.gguf",
                        .sizeBytes = static_cast<int64_t>(std::filesystem::file_size(testModel("chat"))),
                        .residentGB = std::nullopt}};
    options.captureActive = [] { return false; };
    options.memory = [] { return EmbeddedLlamaRuntime::Memory{int64_t{8} << 30, int64_t{16} << 30}; };
    EmbeddedLlamaRuntime builtIn(loop, services.files, std::move(options), services.log);
    BuiltInWriterOnly local(builtIn);
    writers.client.local.set(local);

    const std::expected<LibraryAskAnswer, std::string> answer = write(ModelChoice(AIProvider::embeddedLlama, "tiny"));

    ASSERT_TRUE(answer) << answer.error();
    // The tiny model's words are noise; what counts is that they came back parsed and booked.
    EXPECT_FALSE(answer->segments.empty());
    ASSERT_EQ(usageRecords(), 1u);
    const AIUsageRecord& booked =
        meeting(launch).aiUsage.empty() ? meeting(pricing).aiUsage.front() : meeting(launch).aiUsage.front();
    EXPECT_EQ(booked.provider, AIProvider(AIProvider::embeddedLlama).id());
    EXPECT_EQ(booked.model, "tiny");
    EXPECT_TRUE(server.requests().empty()) << "nothing left this computer";
}

}  // namespace
}  // namespace nolt::test
