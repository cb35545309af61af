// The AI client against a loopback server that answers as each provider's documented API:
// what goes out (method, path, headers, body), what comes back, and every way a request fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "AIClientFixture.h"
#include "app/ai/TranscriptionUpload.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"

namespace nolt::test {
namespace {

using Kind = AIError::Kind;

// This computer's engines as a writer that answers "<model>:<material>" and hears no speech.
class EchoingLocalEngines final : public LocalEngines {
public:
    Task<AIClient::Transcription> transcribe(std::filesystem::path, ModelChoice, TranscriptionLanguage,
                                             std::vector<std::string>) override {
        co_return std::unexpected(AIError::of(Kind::noSpeech));
    }
    Task<AIClient::Writing> write(std::string, std::string user, ModelChoice choice) override {
        co_return AIResult{choice.model + ":" + user, {}, {}};
    }
};

// An Ollama service that answers with what it was given.
class EchoingOllama final : public OllamaEngine {
public:
    Task<AIClient::Transcription> transcribe(std::filesystem::path file, std::string model) override {
        TranscriptionResult heard;
        heard.text = file.filename().string() + "|" + model;
        co_return heard;
    }
    Task<AIClient::Writing> enhance(std::string instructions, std::string source, std::string model) override {
        co_return AIResult{instructions + "|" + source + "|" + model, 3, 4};
    }
};

class AIClientTest : public AIClientFixture {
protected:
    AIClient::Writing complete(AIProvider provider, std::string model = "m") {
        return finish(client.complete("Write notes.", "The transcript.", ModelChoice(provider, std::move(model))));
    }

    AIClient::Transcription transcribe(const std::filesystem::path& file, AIProvider provider = AIProvider::openAI) {
        return finish(client.transcribe(file, ModelChoice(provider, "gpt-4o-mini-transcribe"),
                                        TranscriptionLanguage::automatic(), {"Nolt"}));
    }

    // A file of `size` bytes: a few real bytes, then a hole, so large sizes cost no disk.
    std::filesystem::path audioFile(std::string name, std::uint64_t size, std::string_view start = "RIFF") {
        const auto path = folder / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, start.data(), std::min<std::size_t>(start.size(), size)),
                  static_cast<ssize_t>(std::min<std::size_t>(start.size(), size)));
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
        return path;
    }
};

TEST_F(AIClientTest, EachProviderIsAskedAsItsAPIDocuments) {
    struct Case {
        AIProvider provider;
        std::string model;
        std::string path;
        std::string keyHeader;
        std::string keyValue;
        std::string reply;
        AIResult result;
    };
    const std::vector<Case> cases = {
        {AIProvider::openAI,
         "gpt-4.1-mini",
         "/v1/chat/completions",
         "Authorization",
         "Bearer sk-openai",
         R"({"id":"c1","choices":[{"index":0,"message":{"role":"assistant","content":"OpenAI notes"}}],"usage":{"prompt_tokens":31,"completion_tokens":7}})",
         {"OpenAI notes", 31, 7}},
        {AIProvider::groq,
         "llama-3.3-70b-versatile",
         "/openai/v1/chat/completions",
         "Authorization",
         "Bearer gsk_groq",
         R"({"choices":[{"message":{"content":"Groq notes"}}]})",
         {"Groq notes", {}, {}}},
        {AIProvider::anthropic,
         "claude-opus-5",
         "/v1/messages",
         "x-api-key",
         "sk-ant-anthropic",
         R"({"type":"message","content":[{"type":"text","text":"Claude notes"}],"stop_reason":"end_turn","usage":{"input_tokens":40,"output_tokens":9}})",
         {"Claude notes", 40, 9}},
        {AIProvider::gemini,
         "gemini-2.5-flash",
         "/v1beta/models/gemini-2.5-flash:generateContent",
         "x-goog-api-key",
         "AIza-gemini",
         R"({"candidates":[{"content":{"role":"model","parts":[{"text":"Gemini notes"}]}}],"usageMetadata":{"promptTokenCount":50,"candidatesTokenCount":11}})",
         {"Gemini notes", 50, 11}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.provider.id()));
        // Stored with blanks around it, as a paste may leave it: sent without them.
        const std::string bare = each.keyValue.starts_with("Bearer ") ? each.keyValue.substr(7) : each.keyValue;
        storeKey(each.provider, "  " + bare + "\n");
        server.route("POST", each.path, HTTPReplies::json(200, each.reply));
        const std::size_t before = server.requests().size();

        const auto result = complete(each.provider, each.model);

        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(*result, each.result);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        const RecordedHTTPRequest& sent = requests.back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, each.path);
        EXPECT_EQ(sent.header(each.keyHeader), each.keyValue);
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_NE(sent.body.find("The transcript."), std::string::npos);
    }
    const auto anthropic = server.requests()[2];
    EXPECT_EQ(anthropic.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(anthropic.header("anthropic-beta"), "server-side-fallback-2026-07-01");
}

TEST_F(AIClientTest, ProviderFailuresReachThePersonAsStatusAndMessage) {
    storeKey(AIProvider::openAI, "sk-secret-key-1");
    struct Case {
        HTTPReplies::Handler reply;
        Kind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {HTTPReplies::json(429, R"({"error":{"message":"Rate limit reached. Try again in 20s.","type":"tokens"}})"),
         Kind::provider, "429: \u2068Rate limit reached. Try again in 20s.\u2069"},
        {HTTPReplies::text(500, "<html><h1>Internal Server Error</h1></html>", {{"Content-Type", "text/html"}}),
         Kind::provider, "500: HTTP 500"},
        {HTTPReplies::json(401, R"({"error":{"message":"Incorrect API key provided: sk-secret-key-1."}})"),
         Kind::provider, "401: \u2068Incorrect API key provided: <redacted>.\u2069"},
        {HTTPReplies::text(200, "upstream connect error"), Kind::invalidResponse,
         "The AI provider returned a response this app could not read."},
        {HTTPReplies::json(200, R"({"choices":[]})"), Kind::invalidResponse,
         "The AI provider returned a response this app could not read."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        server.route("POST", "/v1/chat/completions", each.reply);
        const auto result = complete(AIProvider::openAI);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, each.kind);
        EXPECT_EQ(result.error().message(), each.message);
    }
}

TEST_F(AIClientTest, AMissingOrBlankKeyFailsBeforeAnythingIsSent) {
    const auto none = complete(AIProvider::gemini);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "Add a Gemini API key in Settings.");
    storeKey(AIProvider::groq, " \t\n");
    const auto blank = transcribe(folder / "never-read.m4a", AIProvider::groq);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().message(), "Add a Groq API key in Settings.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AIClientTest, ALockedOrMissingKeyringIsReportedAsSuchNeverAsAMissingKey) {
    for (const auto kind : {KeyStoreError::Kind::locked, KeyStoreError::Kind::unavailable}) {
        keys.failure = KeyStoreError::of(kind);
        const auto result = complete(AIProvider::anthropic);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, Kind::keyring);
        EXPECT_EQ(result.error().message(), KeyStoreError::of(kind).message());
        EXPECT_EQ(result.error().message().find("Add a"), std::string::npos);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AIClientTest, TheRecordingIsUploadedByteForByteAsOneForm) {
    storeKey(AIProvider::groq, "gsk_k");
    server.route("POST", "/openai/v1/audio/transcriptions",
                 HTTPReplies::json(200, R"({"text":"Hello there.","x_groq":{}})"));
    std::string audio(70'000, '\0');
    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<char>(i * 31 + 7);
    const auto file = audioFile("Standup.WAV", audio.size(), audio);

    const auto result = transcribe(file, AIProvider::groq);

    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->text, "Hello there.");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedHTTPRequest& sent = requests[0];
    EXPECT_EQ(sent.header("Authorization"), "Bearer gsk_k");
    const std::string type = sent.header("Content-Type").value_or("");
    const std::string boundary = type.substr(type.find("boundary=") + 9);
    EXPECT_EQ(sent.body, "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"model\"\r\n\r\n" +
                             "gpt-4o-mini-transcribe\r\n" + "--" + boundary + "\r\n" +
                             "Content-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n" +
                             "Content-Type: audio/wav\r\n\r\n" + audio + "\r\n--" + boundary + "--\r\n");
}

TEST_F(AIClientTest, TheSizeLimitIsJudgedFromTheFileBeforeItIsRead) {
    storeKey(AIProvider::openAI, "sk-k");
    server.route("POST", "/v1/audio/transcriptions", HTTPReplies::json(200, R"({"text":""})"));

    const auto atLimit = transcribe(audioFile("limit.m4a", TranscriptionUpload::kMaximumBytes));
    ASSERT_TRUE(atLimit) << atLimit.error().message();
    EXPECT_EQ(atLimit->text, "");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(
        server.requests()[0].body.find("filename=\"audio.m4a\"\r\nContent-Type: audio/mp4\r\n") != std::string::npos,
        true);

    const auto over = transcribe(audioFile("over.m4a", TranscriptionUpload::kMaximumBytes + 1));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, Kind::audioTooLarge);
    const auto missing = transcribe(folder / "gone.m4a");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::file);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AIClientTest, ChoicesThatCannotDoTheWorkFailAtOnce) {
    for (const AIProvider provider :
         {AIProvider::gemini, AIProvider::anthropic, AIProvider::embeddedLlama, AIProvider::systemLanguageModel,
          AIProvider::claudeSubscription, AIProvider::codexSubscription}) {
        const auto result = transcribe(folder / "a.m4a", provider);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), std::string(provider.id()) + " is not configured for transcription.");
    }
    const auto whisper = complete(AIProvider::whisper);
    EXPECT_EQ(whisper.error().message(),
              "This on-device speech recognizer is a transcription provider, not a writing model.");
    const auto systemWriter = complete(AIProvider::systemLanguageModel);
    EXPECT_EQ(systemWriter.error().message(), "The platform's built-in model is unavailable for this request.");
    storeKey(AIProvider::openAI, "sk-k");
    const auto option = complete(AIProvider::openAI, "--version");
    ASSERT_FALSE(option);
    EXPECT_EQ(option.error().kind, Kind::provider);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AIClientTest, EnginesOnThisMachineGoThroughTheirHooks) {
    const auto unset = complete(AIProvider::ollama);
    EXPECT_EQ(unset.error().message(),
              "Ollama (local) isn't set up on this computer. Choose another provider in Settings.");
    EXPECT_EQ(complete(AIProvider::embeddedLlama, "tiny").error().message(),
              "On-device writing (built in) isn't set up on this computer. Choose another provider in Settings.");
    EchoingLocalEngines local;
    client.local.set(local);
    const auto written = complete(AIProvider::embeddedLlama, "tiny");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->text, "tiny:The transcript.");
    // Ollama has its own way, not the other local engines'.
    EXPECT_EQ(complete(AIProvider::ollama).error().message(),
              "Ollama (local) isn't set up on this computer. Choose another provider in Settings.");
    EXPECT_EQ(transcribe(folder / "a.m4a", AIProvider::ollama).error().message(),
              "Ollama (local) isn't set up on this computer. Choose another provider in Settings.");

    EchoingOllama ollama;
    client.ollama.set(ollama);
    EXPECT_EQ(complete(AIProvider::ollama, "gemma4:e2b-it-qat"),
              AIClient::Writing(AIResult{"Write notes.|The transcript.|gemma4:e2b-it-qat", 3, 4}));
    const auto heard = finish(client.transcribe(folder / "a.m4a", ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"),
                                                TranscriptionLanguage::code("de"), {"Nolt"}));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text, "a.m4a|gemma4:e2b-it-qat");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AIClientTest, TransportFailuresComeBackAsTheTransportsErrors) {
    AIClient::Options quick = options();
    quick.requestTimeout = 0.2;
    quick.endpoints.groq = server.refusedURL("/openai/v1");
    AIClient impatient{transport, keyStore, files, log, quick};
    storeKey(AIProvider::openAI, "sk-k");
    storeKey(AIProvider::groq, "gsk_k");
    server.route("POST", "/v1/chat/completions", HTTPReplies::never());

    const auto timedOut = finish(impatient.complete("S", "U", ModelChoice(AIProvider::openAI, "m")));
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(timedOut.error().kind, Kind::transport);
    EXPECT_EQ(timedOut.error().transportError->kind, HTTPError::Kind::timedOut);

    const auto refused = finish(impatient.complete("S", "U", ModelChoice(AIProvider::groq, "m")));
    ASSERT_FALSE(refused);
    ASSERT_EQ(refused.error().kind, Kind::transport);
    EXPECT_EQ(refused.error().transportError->kind, HTTPError::Kind::cannotConnect);
    EXPECT_EQ(refused.error().message(), HTTPError::of(HTTPError::Kind::cannotConnect).message());
}

TEST_F(AIClientTest, AStopEndsTheRequestAndTheConnection) {
    storeKey(AIProvider::anthropic, "sk-ant-k");
    server.route("POST", "/v1/messages", HTTPReplies::never());
    std::optional<AIClient::Writing> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(client.complete("S", "U", ModelChoice(AIProvider::anthropic, "claude-sonnet-4")), result));
    ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() == 1; }, kServicePatience));

    scope.stopAll();

    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kServicePatience));
    ASSERT_FALSE(*result);
    ASSERT_EQ(result->error().kind, Kind::transport);
    EXPECT_EQ(result->error().transportError->kind, HTTPError::Kind::cancelled);
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

TEST_F(AIClientTest, NoKeyReachesTheLogTheTraceOrAnErrorText) {
    const std::string key = "sk-proj-SECRET-0123456789";
    AIClient::Options quick = options();
    quick.requestTimeout = 0.2;
    quick.endpoints.gemini = server.refusedURL("");
    AIClient impatient{transport, keyStore, files, log, quick};
    for (const AIProvider provider :
         {AIProvider::openAI, AIProvider::groq, AIProvider::anthropic, AIProvider::gemini}) {
        storeKey(provider, key);
    }
    server.route("POST", "/v1/chat/completions",
                 HTTPReplies::json(401, R"({"error":{"message":"Incorrect API key provided: )" + key + R"("}})"));
    server.route("POST", "/openai/v1/chat/completions", HTTPReplies::never());
    server.route("POST", "/v1/messages", HTTPReplies::text(500, "<html>" + key + "</html>"));

    std::vector<std::string> errors;
    for (const AIProvider provider :
         {AIProvider::openAI, AIProvider::groq, AIProvider::anthropic, AIProvider::gemini}) {
        const auto result = finish(impatient.complete("S", "U", ModelChoice(provider, "m")));
        ASSERT_FALSE(result);
        errors.push_back(result.error().message());
    }
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer " + key);  // it did go out

    for (const std::string& error : errors) EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    const std::string logged = logText();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 4) << logged;
    EXPECT_NE(logged.find("ai.requestFailed"), std::string::npos);
    EXPECT_EQ(logged.find("SECRET"), std::string::npos) << logged;
    const auto lines = traceLines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

}  // namespace
}  // namespace nolt::test
