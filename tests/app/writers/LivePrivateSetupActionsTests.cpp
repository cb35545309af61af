// The private AI setup's live actions over the real engines: the Ollama runtime against the
// loopback server answering as Ollama, the built-in writer without its helper, the neural
// transcriber without model files, and Linux's speech analyzer model, which is never there.
#include <gtest/gtest.h>

#include "OllamaFixture.h"
#include "app/writers/LivePrivateSetupActions.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "core/base/ManualClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

class SilentMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class LivePrivateSetupActionsTest : public OllamaFixture {
protected:
    EmbeddedLlamaRuntime::Options builtInOptions() {
        EmbeddedLlamaRuntime::Options options;
        options.helper = std::nullopt;
        options.modelsRoot = folder.path();
        return options;
    }

    TemporaryDirectory folder;
    ManualClock clock{Timestamp(800'000'000)};
    SilentMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    OllamaWriterRuntime ollama{client, files, {}};
    EmbeddedLlamaRuntime builtIn{loop, files, builtInOptions(), log};
    WhisperSpeechEngine engine;
    LocalWhisperTranscriber transcriber{engine, recordings, log, folder.path(), WhisperModelChoice::forHardware(4, 2)};
    SystemSpeechModel speechModel;
    LivePrivateSetupActions actions{ollama, builtIn, transcriber, speechModel};
};

TEST_F(LivePrivateSetupActionsTest, EachStepReachesItsEngine) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags", OllamaReplies::tags({{std::string(kRecommended), 7'200'000'000}}));
    server.route("POST", "/api/chat", OllamaReplies::chat([](const auto&) { return "Ready."; }));
    server.route("POST", "/api/pull", OllamaReplies::pull({R"({"status":"success"})"}));

    EXPECT_EQ(finish(actions.writerRuntimeStatus()), LocalRuntimeStatus::running({std::string(kRecommended)}));
    EXPECT_TRUE(finish(actions.verifyWriter({AIProvider::ollama, std::string(kRecommended)})));
    EXPECT_TRUE(finish(actions.downloadWriter("qwen3:4b", {})));
    const std::size_t sent = server.requests().size();

    // Without its helper the built-in writer cannot answer; Linux has no platform model.
    EXPECT_EQ(finish(actions.verifyWriter({AIProvider::embeddedLlama, "tiny"})).error().kind, AIError::Kind::provider);
    EXPECT_EQ(
        finish(actions.verifyWriter({AIProvider::systemLanguageModel, "system"})).error().message(),
        "The platform's built-in model is unavailable. Check its setup in Settings or choose another writing provider.");
    // Nothing to test for a cloud writer, nothing to load for the system recognizer.
    EXPECT_TRUE(finish(actions.verifyWriter({AIProvider::openAI, "gpt-4.1"})));
    EXPECT_TRUE(finish(actions.prepareTranscription({AIProvider::onDevice, "auto"})));
    EXPECT_EQ(server.requests().size(), sent);

    EXPECT_EQ(finish(actions.prepareTranscription({AIProvider::whisper, "v7"})).error().message(),
              "Choose whisper.cpp v2 or v3 in Settings.");
    EXPECT_FALSE(finish(actions.prepareTranscription({AIProvider::whisper, "v3"})));  // no model file here
    // The analyzer's model is unavailable on Linux, which is no failure of the step.
    EXPECT_TRUE(finish(actions.prepareSystemSpeechAnalyzer({})));
}

}  // namespace
}  // namespace nolt::test
