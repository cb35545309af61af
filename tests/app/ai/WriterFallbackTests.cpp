#include <gtest/gtest.h>

#include <fstream>

#include "app/ai/SubscriptionClient.h"
#include "app/ai/WriterFallback.h"
#include "core/async/ManualLoop.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Offer = WriterFallbackDecision::Offer;
const std::string kSaved = " Your transcript and rough notes are saved.";

AIError bridge(BridgeError::Kind kind, std::string name) {
    return AIError::subscription(BridgeError::of(kind, std::move(name)));
}

TEST(WriterFallback, reasonsNameTheWriterAndWhatToDo) {
    const ModelChoice claude(AIProvider::claudeSubscription, "opus");
    const ModelChoice codex(AIProvider::codexSubscription, "gpt-5");
    const ModelChoice openAI(AIProvider::openAI, "gpt-4.1");
    const ModelChoice ollama(AIProvider::ollama, "qwen3:8b");
    const struct {
        AIError error;
        ModelChoice failed;
        std::string reason;
    } cases[] = {
        {bridge(BridgeError::Kind::missingCLI, "claude"), claude,
         "Claude subscription isn't installed on this computer. Set it up in Settings → AI & cost."},
        {bridge(BridgeError::Kind::wrongAuthentication, "Claude Code"), claude,
         "Claude subscription isn't signed in. Run claude auth login in a terminal."},
        {bridge(BridgeError::Kind::wrongAuthentication, "Codex"), codex,
         "ChatGPT subscription (Codex) isn't signed in. Run codex login in a terminal."},
        {AIError::subscription(BridgeError::timedOut("Codex", SubscriptionClient::noteTimeout)), codex,
         "ChatGPT subscription (Codex) didn't answer within five minutes."},
        {AIError::subscription(BridgeError::timedOut("Codex", SubscriptionClient::statusTimeout)), codex,
         "ChatGPT subscription (Codex) didn't answer within 15 seconds."},
        {AIError::subscription(BridgeError::failed("Codex", 2)), codex,
         "ChatGPT subscription (Codex) couldn't finish: Codex exited with code 2. Check your subscription login and usage "
         "limits."},
        {AIError::missingKey(AIProvider::openAI), openAI,
         "There is no OpenAI API key on this computer. Add one in Settings → AI & cost."},
        {AIError::transport(HTTPError::of(HTTPError::Kind::timedOut)), openAI,
         "OpenAI API (gpt-4.1) didn't answer in time."},
        {AIError::transport(HTTPError::of(HTTPError::Kind::cannotConnect)), openAI,
         "OpenAI API (gpt-4.1) couldn't be reached. Check your internet connection."},
        {AIError::providerMessage("Ollama is not running."), ollama,
         "Ollama isn't running. Start Ollama, then try again."},
        {AIError::providerMessage("500: model exploded"), ollama,
         "qwen3:8b on this computer failed: 500: model exploded"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriterFallback::reasonText(c.error, c.failed), c.reason);
    EXPECT_EQ(WriterFallback::reasonText(AIError::providerMessage("Out of memory."),
                                         {AIProvider::embeddedLlama, "small"}, "Small model"),
              "Small model on this computer failed: Out of memory.");
}

TEST(WriterFallback, offersAtMostOneUsableWriterOfEachKind) {
    const AIError failure = AIError::providerMessage("It broke.");
    const WriterFallbackEnvironment everything{
        .systemLanguageModelAvailable = true,
        .ollamaModels = std::vector<std::string>{"llama-cloud", "qwen3:8b", "gemma3"},
        .embeddedModels = {"small", "large"}};
    const std::set<std::string> vetted{"qwen3:8b", "gemma3"};
    const struct {
        ModelChoice failed;
        WriterFallbackEnvironment environment;
        std::set<std::string> vetted;
        std::vector<ModelChoice> alternatives;
    } cases[] = {
        {{AIProvider::openAI, "gpt-4.1"},
         everything,
         vetted,
         {{AIProvider::systemLanguageModel, "system"},
          {AIProvider::embeddedLlama, "small"},
          {AIProvider::ollama, "qwen3:8b"}}},
        {{AIProvider::systemLanguageModel, "system"},
         everything,
         vetted,
         {{AIProvider::embeddedLlama, "small"}, {AIProvider::ollama, "qwen3:8b"}}},
        {{AIProvider::embeddedLlama, "small"},
         everything,
         vetted,
         {{AIProvider::systemLanguageModel, "system"},
          {AIProvider::embeddedLlama, "large"},
          {AIProvider::ollama, "qwen3:8b"}}},
        {{AIProvider::ollama, "qwen3:8b"},
         everything,
         vetted,
         {{AIProvider::systemLanguageModel, "system"},
          {AIProvider::embeddedLlama, "small"},
          {AIProvider::ollama, "gemma3"}}},
        {{AIProvider::openAI, "gpt-4.1"},
         everything,
         {},
         {{AIProvider::systemLanguageModel, "system"}, {AIProvider::embeddedLlama, "small"}}},
        {{AIProvider::openAI, "gpt-4.1"}, {}, vetted, {}},
    };
    for (const auto& c : cases) {
        const WriterFallbackDecision decision = WriterFallback::decide(failure, c.failed, c.environment, c.vetted);
        ASSERT_TRUE(decision.offer);
        EXPECT_EQ(decision.offer->title, "Notes weren't written");
        EXPECT_EQ(decision.offer->message, WriterFallback::reasonText(failure, c.failed) + kSaved);
        EXPECT_EQ(decision.offer->alternatives, c.alternatives) << c.failed.model;
    }
}

TEST(WriterFallback, aStopIsNotAQuestion) {
    const ModelChoice failed(AIProvider::claudeSubscription, "opus");
    const WriterFallbackEnvironment everything{.systemLanguageModelAvailable = true,
                                               .ollamaModels = std::vector<std::string>{"qwen3:8b"},
                                               .embeddedModels = {"small"}};
    for (const AIError& stop : {AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)),
                                bridge(BridgeError::Kind::stopped, "Claude Code"),
                                AIError::budgetPaused({.provider = "OpenAI", .budget = 20})}) {
        EXPECT_EQ(WriterFallback::decide(stop, failed, everything, {"qwen3:8b"}), WriterFallbackDecision{});
    }
}

TEST(WriterFallback, aMissingHelperOffersNoBuiltInModel) {
    AIError missing = AIError::providerMessage("Nolt's built-in writer is missing.");
    missing.missingHelper = true;
    const WriterFallbackEnvironment environment{.ollamaModels = std::vector<std::string>{"qwen3:8b"},
                                                .embeddedModels = {"small", "large"}};
    const WriterFallbackDecision decision =
        WriterFallback::decide(missing, {AIProvider::embeddedLlama, "large"}, environment, {"qwen3:8b"});
    ASSERT_TRUE(decision.offer);
    EXPECT_EQ(decision.offer->alternatives, (std::vector<ModelChoice>{{AIProvider::ollama, "qwen3:8b"}}));
}

TEST(BudgetPausedError, namesTheProviderAndTheBudget) {
    const std::string rest =
        ") is reached. Your audio and notes are saved. Retry to approve the call, raise the budget in "
        "Settings, or choose an on-device engine.";
    EXPECT_EQ(AIError::budgetPaused({"Anthropic", 12.5}).message(),
              "Paused before calling Anthropic: this month's AI budget ($12.50" + rest);
    EXPECT_EQ(BudgetPausedError({"Groq", 0.004}).message(),
              "Paused before calling Groq: this month's AI budget (<$0.01" + rest);
    EXPECT_EQ(BudgetPausedError({"Groq", 0.01}).message(),
              "Paused before calling Groq: this month's AI budget ($0.01" + rest);
}

TEST(WriterFallbackEnvironment, currentKeepsOnlyUsableModels) {
    TemporaryDirectory folder;
    const std::filesystem::path helper = folder.path() / "nolt-llm";
    std::ofstream(helper) << "#!/bin/sh\n";
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    using Model = OllamaModel;
    auto ollama = []() -> Task<std::optional<std::vector<Model>>> {
        co_return std::vector<Model>{{"qwen3:8b", 5}, {"gpt-oss:120b-CLOUD", 5}, {"empty", 0}, {"gemma3", 3}};
    };
    WriterFallbackEnvironment::Probes probes{
        .ollamaModels = ollama,
        .helperProgram = helper,
        .downloadedModels =
            [] {
                return std::vector<std::string>{"large", "unknown", "small", "tied"};
            },
        .modelFileSize = [](const std::string& id) -> std::optional<std::int64_t> {
            if (id == "large") return 900;
            if (id == "small" || id == "tied") return 100;
            return std::nullopt;
        }};
    ManualLoop loop;
    PosixFileSystem files;
    const WriterFallbackEnvironment found = finishTask(loop, WriterFallbackEnvironment::current(files, probes));
    EXPECT_FALSE(found.systemLanguageModelAvailable);
    EXPECT_EQ(found.ollamaModels, (std::vector<std::string>{"qwen3:8b", "gemma3"}));
    EXPECT_EQ(found.embeddedModels, (std::vector<std::string>{"unknown", "small", "tied", "large"}));

    // A helper the system will not let this process run: no built-in models.
    FaultInjectingFileSystem refusing(files);
    refusing.failFrom(FileOperation::status, 1, EACCES);
    const WriterFallbackEnvironment refused = finishTask(loop, WriterFallbackEnvironment::current(refusing, probes));
    EXPECT_EQ(refused.ollamaModels, found.ollamaModels);
    EXPECT_EQ(refused.embeddedModels, std::vector<std::string>{});

    // No helper program: no built-in models; Ollama silent: no list at all.
    probes.helperProgram = folder.path() / "missing";
    probes.ollamaModels = []() -> Task<std::optional<std::vector<Model>>> { co_return std::nullopt; };
    const WriterFallbackEnvironment bare = finishTask(loop, WriterFallbackEnvironment::current(files, probes));
    EXPECT_EQ(bare, WriterFallbackEnvironment{});
}

}  // namespace
}  // namespace nolt::test
