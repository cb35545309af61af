// The engines of this computer linked to the AI client: each local choice reaches its own
// engine (told apart by the engine's own sentence), the speech model files decide the first
// transcription choice, a stopped transcription ends as a stop, the writer fallback sees the
// downloaded writer models, and the live transcript runs whisper.cpp over the own recognizer
// once a speech model is here. The engines are the real ones; what would need a model file
// runs without one.
#include <gtest/gtest.h>

#include <fstream>

#include "app/pipeline/LocalAIEngines.h"
#include "app/writers/EmbeddedWriterError.h"
#include "core/base/SHA256.h"
#include "platform/http/CurlHTTPTransport.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/WaveFiles.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/app/FakeEngineSettings.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

// A machine in the smallest whisper.cpp tier.
HardwareProfile smallMachine() {
    HardwareProfile profile;
    profile.memoryGB = 4;
    profile.processorCount = 2;
    return profile;
}

// This computer's own live recognizer, told apart by its answer: the language it was made for,
// marked as its own.
class OwnLiveEngines final : public LiveEngineSource {
public:
    class Engine final : public LiveTranscriptEngine {
    public:
        explicit Engine(std::string locale) : locale_(std::move(locale)) {}
        LiveModelAvailability checkAvailability() override {
            return {LiveModelAvailability::Kind::unsupported, "own " + locale_};
        }
        std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(
            const AudioArtifact::Source&) override {
            return std::unexpected(LivePauseReason::of(LivePauseReason::Kind::modelMissing));
        }

    private:
        std::string locale_;
    };

    std::unique_ptr<LiveTranscriptEngine> make(std::string_view locale) override {
        return std::make_unique<Engine>(std::string(locale));
    }
};

class LocalAIEnginesTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(library / "models"); }

    std::unique_ptr<LocalAIEngines> engines(std::optional<std::filesystem::path> helper,
                                            ModelRecommendations table = ModelRecommendations::compiledIn()) {
        auto made = std::make_unique<LocalAIEngines>(LocalAIEngines::Services{.loop = services.loop,
                                                                              .workers = services.workers,
                                                                              .files = services.files,
                                                                              .audio = services.audio,
                                                                              .http = http,
                                                                              .log = services.log,
                                                                              .recognizer = recognizer,
                                                                              .neuralSpeech = whisper,
                                                                              .settings = settings,
                                                                              .ownLiveEngines = ownLive},
                                                     LocalAIEngines::Options{.libraryFolder = library,
                                                                             .helper = std::move(helper),
                                                                             .recommendations = std::move(table),
                                                                             .hardware = smallMachine(),
                                                                             .modelSite = modelSite});
        made->install(client);
        return made;
    }

    template <class T>
    T finish(Task<T> task) {
        std::optional<T> result;
        TaskScope scope(services.loop);
        scope.spawn(storeResult(std::move(task), result));
        EXPECT_TRUE(services.loop.runUntil([&] { return result.has_value(); }, 60));
        return std::move(*result);
    }
    std::string transcriptionFailure(ModelChoice choice, std::string language = "auto") {
        auto heard = finish(
            client.transcribe(scratch / "missing.m4a", std::move(choice), TranscriptionLanguage::code(language), {}));
        return heard ? std::string("transcribed") : heard.error().message();
    }
    std::string writingFailure(ModelChoice choice) {
        auto written = finish(client.complete("Write notes.", "We agreed to ship.", std::move(choice)));
        return written ? std::string("written") : written.error().message();
    }

    TemporaryDirectory scratch;
    std::filesystem::path library = scratch / "library";
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    CurlHTTPTransport http{services.files};
    SecretServiceKeyStore keyring;
    ProviderKeyStore keys{keyring};
    AIClient client{http, keys, services.files, services.log};
    PocketSphinxRecognizer recognizer;
    WhisperSpeechEngine whisper;
    FakeEngineSettings settings;
    LiveEngineSource* ownLive = nullptr;
    std::optional<std::string> modelSite;
};

TEST_F(LocalAIEnginesTest, EachLocalChoiceReachesItsOwnEngine) {
    const auto local = engines(std::filesystem::path("/bin/true"));
    // The system speech recognizer is PocketSphinx with its US English model.
    EXPECT_EQ(transcriptionFailure(ModelChoice(AIProvider::onDevice, "de-DE"), "de-DE"),
              LocalSpeechError::unsupportedLocale("de-DE").message());
    EXPECT_EQ(transcriptionFailure(ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"), "fr-FR"),
              LocalSpeechError::unsupportedLocale("fr-FR").message());
    // The neural model's file is not there.
    const std::string neural = transcriptionFailure(ModelChoice(AIProvider::whisper, "v2"));
    EXPECT_NE(neural, "transcribed");
    EXPECT_EQ(neural.find("isn't set up"), std::string::npos) << neural;
    // The built-in writer's own sentence for a model that is not downloaded.
    EXPECT_EQ(writingFailure(DevicePreferences::defaultWriting()),
              EmbeddedWriterError::modelNotDownloaded("Gemma 4 E2B").message());
    EXPECT_EQ(writingFailure(ModelChoice(AIProvider::systemLanguageModel, "system")),
              "The platform's built-in model is unavailable for this request.");
}

TEST_F(LocalAIEnginesTest, AClientThatOutlivesTheEnginesSaysTheyAreNotSetUp) {
    engines(std::filesystem::path("/bin/true")).reset();
    EXPECT_EQ(transcriptionFailure(ModelChoice(AIProvider::whisper, "v2")),
              AIError::notSetUp(AIProvider::whisper).message());
    EXPECT_EQ(writingFailure(DevicePreferences::defaultWriting()),
              AIError::notSetUp(DevicePreferences::defaultWriting().provider()).message());
}

// The speech analyzer's choice matches the language to a locale the recognizer has a model for,
// falling back to US English for an automatic language on a computer whose locale has none; the
// on-device choice takes the language as it is.
TEST_F(LocalAIEnginesTest, TheSpeechAnalyzerChoiceTranscribesInTheLocaleItResolves) {
    const auto local = engines(std::nullopt);
    const std::filesystem::path file = scratch / "quiet.wav";
    writeFile(file, WaveFiles::level(1));
    const ScopedEnvironmentVariable german("LC_ALL", "de_DE.UTF-8");
    const struct {
        AIProvider provider;
        std::string language;
        std::string heardIn;  // or the recognizer's sentence for a locale it has no model for
    } cases[] = {
        {AIProvider::systemSpeechAnalyzer, "auto", TranscriptionLanguage::code("en_US").storageValue()},
        {AIProvider::systemSpeechAnalyzer, "en-GB", TranscriptionLanguage::code("en_US").storageValue()},
        {AIProvider::systemSpeechAnalyzer, "de", LocalSpeechError::unsupportedLocale("de").message()},
        {AIProvider::onDevice, "auto", LocalSpeechError::unsupportedLocale("de_DE").message()},
        {AIProvider::onDevice, "en-GB", TranscriptionLanguage::code("en-GB").storageValue()},
    };
    for (const auto& test : cases) {
        const auto heard = finish(client.transcribe(file, ModelChoice(test.provider, "auto"),
                                                    TranscriptionLanguage::code(test.language), {}));
        const std::string got =
            heard ? heard->language.value_or(TranscriptionLanguage::code("")).storageValue() : heard.error().message();
        EXPECT_EQ(got, test.heardIn) << test.language;
    }
}

TEST_F(LocalAIEnginesTest, AStoppedOnDeviceTranscriptionEndsAsAStop) {
    const auto local = engines(std::nullopt);
    const std::filesystem::path file = scratch / "meeting.wav";
    writeFile(file, WaveFiles::level(120));
    std::optional<AIClient::Transcription> heard;
    TaskScope scope(services.loop);
    scope.spawn(storeResult(
        client.transcribe(file, ModelChoice(AIProvider::onDevice, "en-US"), TranscriptionLanguage::code("en-US"), {}),
        heard));
    scope.stopAll();
    ASSERT_TRUE(services.loop.runUntil([&] { return heard.has_value(); }, 60));
    ASSERT_FALSE(heard->has_value());
    // What the writer fallback and the processing run know as a stop, not a failure to report.
    EXPECT_EQ(heard->error(), AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)));
}

TEST_F(LocalAIEnginesTest, WithoutItsHelperTheBuiltInWriterSaysSo) {
    const auto local = engines(std::nullopt);
    EXPECT_EQ(writingFailure(DevicePreferences::defaultWriting()),
              EmbeddedWriterError::of(EmbeddedWriterError::Kind::helperMissing).message());
}

TEST_F(LocalAIEnginesTest, SpeechModelFilesDecideTheFirstTranscriptionChoice) {
    const auto local = engines(std::nullopt);
    EXPECT_EQ(local->transcriptionEngines().defaultChoice(), ModelChoice(AIProvider::onDevice, "auto"));
    std::ofstream(library / "models" / "ggml-base.en.bin") << "model";
    EXPECT_EQ(local->transcriptionEngines().defaultChoice(), ModelChoice(AIProvider::whisper, "v2"));
    std::ofstream(library / "models" / "ggml-base.bin") << "model";
    EXPECT_EQ(local->transcriptionEngines().defaultChoice(), ModelChoice(AIProvider::whisper, "v3"));
}

TEST_F(LocalAIEnginesTest, TheLiveTranscriptRunsWhisperWhereASpeechModelIsHereOverTheOwnEngine) {
    using Kind = LiveModelAvailability::Kind;
    EXPECT_EQ(engines(std::nullopt)->make("en-US"), nullptr) << "no speech model and no own recognizer";

    OwnLiveEngines own;
    ownLive = &own;
    const auto local = engines(std::nullopt);
    // Made for the locale the recognizer has a model for, as the speech analyzer matches it.
    EXPECT_EQ(local->make("en-GB")->checkAvailability(), (LiveModelAvailability{Kind::unsupported, "own en_US"}));
    {
        const ScopedEnvironmentVariable german("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(local->make("auto")->checkAvailability(), (LiveModelAvailability{Kind::unsupported, "own en_US"}));
    }

    // The English model hears English only, in whisper.cpp's own judgement.
    const std::filesystem::path english = library / "models" / "ggml-base.en.bin";
    std::ofstream(english) << "model";
    const std::unique_ptr<LiveTranscriptEngine> whisperLive = local->make("fr-FR");
    EXPECT_EQ(whisperLive->checkAvailability(), (LiveModelAvailability{Kind::unsupported, "fr-FR"}));
    EXPECT_EQ(local->make("en-US")->checkAvailability(), (LiveModelAvailability{Kind::ready, {}}));
    // The own engine stands behind it, for a model that went away as much as for one that does
    // not keep up.
    std::filesystem::remove(english);
    EXPECT_EQ(whisperLive->checkAvailability(), (LiveModelAvailability{Kind::unsupported, "own fr-FR"}));
}

TEST_F(LocalAIEnginesTest, TheFallbackOffersTheDownloadedWriterModels) {
    ModelRecommendations table = ModelRecommendations::compiledIn();
    GGUFFile& gemma = *table.writers.at("gemma4-e2b-it-qat").gguf;
    gemma.sizeBytes = 5;
    std::ofstream(library / "models" / gemma.fileName) << "tiny.";
    const auto local = engines(std::filesystem::path("/bin/true"), table);

    const WriterFallbackEnvironment environment = finish(local->fallbackEnvironment());
    EXPECT_EQ(environment.embeddedModels, std::vector<std::string>{"gemma4-e2b-it-qat"});
    EXPECT_FALSE(environment.systemLanguageModelAvailable);
    EXPECT_EQ(local->builtInWriterName("gemma4-e2b-it-qat"), "Gemma 4 E2B");
    EXPECT_EQ(local->builtInWriterName("unknown-model"), "unknown-model");
    EXPECT_TRUE(local->vettedOllamaTags().contains("gemma4:e2b-it-qat"));
}

// The speech model comes from the deployment's model host, checked against the digest the host
// publishes, and its arrival is told with its version whoever asked for it; a model already
// there arrives no more.
TEST_F(LocalAIEnginesTest, ASpeechModelFromTheDeploymentsHostIsToldWhenItArrives) {
    LoopbackHTTPServer host;
    const std::string commit(40, 'c');
    const std::string model = "whisper model bytes";
    host.route("GET", "/api/models/ggerganov/whisper.cpp/revision/main",
               HTTPReplies::json(200, R"({"sha":")" + commit + R"("})"));
    host.route(
        "GET", "/api/models/ggerganov/whisper.cpp/tree/" + commit,
        HTTPReplies::json(200, R"([{"type":"file","path":"ggml-base.bin","size":)" + std::to_string(model.size()) +
                                   R"(,"lfs":{"oid":")" + SHA256::hexDigest(model) + R"(","size":)" +
                                   std::to_string(model.size()) + "}}]"));
    host.route("GET", "/ggerganov/whisper.cpp/resolve/" + commit + "/ggml-base.bin", HTTPReplies::resource(model));
    modelSite = host.url("");
    const auto local = engines(std::nullopt);

    // The bytes are no real model: loading fails after the download.
    EXPECT_FALSE(finish(local->neuralSpeech().prepare("v3", {})));
    EXPECT_EQ(settings.arrived, std::vector<std::string>{"v3"});
    EXPECT_TRUE(std::filesystem::exists(library / "models" / "ggml-base.bin"));
    EXPECT_FALSE(finish(local->neuralSpeech().prepare("v3", {})));
    EXPECT_EQ(settings.arrived, std::vector<std::string>{"v3"});
}

}  // namespace
}  // namespace nolt::test
