// The AI client's OpenAI-compatible chat path against a real peer: llama-server, built from the
// same llama.cpp tree as nolt-llm, serving the tiny random-weight chat model on 127.0.0.1. The
// model's words are random, so what is checked is the shape of the answer the client parsed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ai/AIClientFixture.h"
#include "core/process/ChildProcess.h"

namespace nolt::test {
namespace {

constexpr int kMaxAnswerTokens = 16;

class LlamaServerTest : public AIClientFixture {
protected:
    // Starts the server on a port it picks itself, which it names in its log once the model is
    // loaded, and waits until its health endpoint answers 200. Sets `base`.
    void startServer() {
        auto spawned = ChildProcess::spawn({
            .program = NOLT_LLAMA_SERVER,
            .arguments = {"--model", (buildDirectory() / "test-models/llm/chat.gguf").string(), "--alias", "tiny-chat",
                          "--host", "127.0.0.1", "--port", "0", "--ctx-size", "512", "--parallel", "1", "--threads",
                          "2", "--n-predict", std::to_string(kMaxAnswerTokens), "--seed", "42", "--no-warmup"},
            .workingDirectory = folder.path(),
            .ownProcessGroup = true,
        });
        ASSERT_TRUE(spawned.has_value()) << spawned.error().message();
        llamaServer.emplace(std::move(*spawned));

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const std::string marker = "listening on http://127.0.0.1:";
        std::string log;
        std::optional<std::string> port;
        while (!port) {
            const auto left =
                std::chrono::duration_cast<ChildProcess::Duration>(deadline - std::chrono::steady_clock::now());
            ASSERT_GT(left.count(), 0) << "llama-server named no port in time:\n" << log;
            const auto line = llamaServer->readErrorLine(left);
            ASSERT_TRUE(line.has_value() || line.error().kind == ChildProcessError::Kind::timedOut)
                << line.error().message();
            if (!line) continue;
            ASSERT_TRUE(line->has_value()) << "llama-server ended:\n" << log;
            log += **line + "\n";
            if (const auto at = (*line)->find(marker); at != std::string::npos) {
                port = (*line)->substr(at + marker.size());
            }
        }
        base = "http://127.0.0.1:" + *port + "/v1";

        for (;;) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "llama-server never became healthy:\n" << log;
            HTTPRequest probe{.method = "GET", .url = base + "/health", .requestTimeout = 5, .resourceTimeout = 5};
            const auto health = finish(transport.send(std::move(probe)));
            if (health && health->status == 200) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Destroyed before the fixture: the server is terminated with its process group and reaped
    // however the test ended.
    std::optional<ChildProcess> llamaServer;
    std::string base;
};

TEST_F(LlamaServerTest, NotesAreWrittenThroughTheOpenAICompatibleChatPath) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    storeKey(AIProvider::openAI, "sk-local");
    AIClient::Options pointed = options();
    pointed.endpoints.openAI = base;
    AIClient local{transport, keyStore, files, log, pointed};

    const auto written = finish(local.complete("Write meeting notes as a short list.",
                                               "Ana: the release moves to Friday. Ben: then the docs go out on Monday.",
                                               ModelChoice(AIProvider::openAI, "tiny-chat")));

    ASSERT_TRUE(written.has_value()) << written.error().message();
    EXPECT_FALSE(written->text.empty());
    ASSERT_TRUE(written->inputTokens.has_value());
    EXPECT_GT(*written->inputTokens, 0);
    ASSERT_TRUE(written->outputTokens.has_value());
    EXPECT_GT(*written->outputTokens, 0);
    EXPECT_LE(*written->outputTokens, kMaxAnswerTokens);
}

}  // namespace
}  // namespace nolt::test
