// The AI engines on this computer, made once at launch, and their place in the AI client: the
// system speech recognizer (PocketSphinx with its en-us model) serves onDevice and systemSpeechAnalyzer,
// the neural speech model (whisper.cpp, once its model file is in the models folder) serves
// whisper, the built-in writer (nolt-llm beside nolt, with the writer models of the
// recommendations table) serves embeddedLlama, the subscription tools serve claudeSubscription
// and codexSubscription, and the Ollama client the local Ollama service. The platform's
// on-device language model has no Linux counterpart; the pipeline's path for it reports it
// unavailable. Nothing here reaches the network unless a choice names a network service.
//
// It also answers what others ask about these engines: the AI client's local choices
// (LocalEngines), which speech model files are present for the store (the first transcription
// choice of a library), what the writer fallback may offer and the display name of a built-in
// writer model for the pipeline (LocalWriterFacts), the local plan, the ollama program, the
// health check's download fixes and that name again for the AI setup (LocalEngineSetup), and
// the live transcript's engine (LiveEngineSource).
//
// Threads: the loop's thread, except transcriptionEngines() (any thread). The engines run their
// work on the pool they were given or on queues of their own. Everything in Services must
// outlive the engines; the recognizer and the neural speech engine are the composition's
// (PocketSphinx and whisper.cpp in the running app).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ai/AIClient.h"
#include "app/ai/LocalEngines.h"
#include "app/ai/ProviderEndpoints.h"
#include "app/ai/SubscriptionClient.h"
#include "app/ai/WriterFallback.h"
#include "app/aisetup/LocalEngineSetup.h"
#include "app/live/LiveEngineSource.h"
#include "app/pipeline/EngineSettings.h"
#include "app/pipeline/LocalWriterFacts.h"
#include "app/speech/HardwareProfile.h"
#include "app/speech/LocalAIPlan.h"
#include "app/speech/LocalModelStore.h"
#include "app/speech/LocalWhisperTranscriber.h"
#include "app/speech/LocalSpeechTranscriber.h"
#include "app/speech/SpeechLocaleResolver.h"
#include "app/speech/ModelDownloader.h"
#include "app/speech/ModelRecommendations.h"
#include "app/store/TranscriptionEngineFacts.h"
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/OllamaClient.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "platform/speech/NeuralSpeechEngine.h"
#include "platform/speech/SpeechRecognizer.h"

namespace nolt {

class LocalAIEngines final : public LocalEngines,
                             public TranscriptionEngineFacts,
                             public LocalWriterFacts,
                             public LocalEngineSetup,
                             public LiveEngineSource {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        AudioFileOpener& audio;
        HTTPTransport& http;
        DiagnosticLog& log;
        // The system speech recognizer and the neural speech engine of this computer.
        SpeechRecognizer& recognizer;
        NeuralSpeechEngine& neuralSpeech;
        // The settings of this computer as they are now, told when a speech model arrived.
        EngineSettings& settings;
        // This computer's own live recognizer (PocketSphinx's), which the live transcript runs
        // without a speech model and falls back on where whisper.cpp does not keep up; none
        // where it has none.
        LiveEngineSource* ownLiveEngines = nullptr;
    };

    struct Options {
        // The library whose "models" folder holds the downloaded models: the writers' GGUF
        // files and the neural speech model files.
        std::filesystem::path libraryFolder;
        // nolt-llm; none when it is not there.
        std::optional<std::filesystem::path> helper;
        ModelRecommendations recommendations = ModelRecommendations::compiledIn();
        HardwareProfile hardware;
        // The model host the files are fetched from in place of the one their addresses name
        // (scheme and host, as ProviderEndpoints::modelSite); none keeps the addresses.
        std::optional<std::string> modelSite;
        // The local Ollama service (as ProviderEndpoints::ollama).
        std::string ollamaBase = ProviderEndpoints().ollama;
    };

    LocalAIEngines(Services services, Options options);
    LocalAIEngines(const LocalAIEngines&) = delete;
    LocalAIEngines& operator=(const LocalAIEngines&) = delete;
    // Puts the client it was installed in back on its stand-ins, so a client that outlives these
    // engines fails as not set up instead of calling into them.
    ~LocalAIEngines() override;

    // Links the client's local engines (speech, writers, Ollama) to these engines.
    void install(AIClient& client);

    // The speech engines (onDevice, systemSpeechAnalyzer, whisper).
    Task<AIClient::Transcription> transcribe(std::filesystem::path file, ModelChoice choice,
                                             TranscriptionLanguage language,
                                             std::vector<std::string> vocabulary) override;
    // The built-in writer and the subscription tools.
    Task<AIClient::Writing> write(std::string instructions, std::string user, ModelChoice choice) override;

    // Which neural speech model files are in the models folder. Any thread.
    TranscriptionEngines transcriptionEngines() const override;
    // Whether the file of `version` ("v2", "v3") is in the models folder. Any thread.
    bool speechModelPresent(std::string_view version) const;
    // The live transcript's engine: whisper.cpp over the own live recognizer where a speech
    // model the live transcript may run is in the models folder, else the own one.
    std::unique_ptr<LiveTranscriptEngine> make(std::string_view locale) override;
    // What the writer fallback may offer now: the Ollama service's models and the downloaded
    // built-in writer models.
    Task<WriterFallbackEnvironment> fallbackEnvironment() override;
    // The built-in writer model's display name without its note; the id itself when unknown.
    std::string builtInWriterName(const std::string& id) const override;
    // The Ollama tags of every recommended writer.
    std::set<std::string> vettedOllamaTags() const { return options_.recommendations.vettedOllamaTags(); }

    // The on-this-computer plan as things stand: what is downloaded or half downloaded, and
    // the disk's free space now.
    LocalAIPlan localPlan() const override;
    // Whether an ollama program is on this computer.
    bool ollamaInstalled() const override { return ollamaRuntime_.applicationURL().has_value(); }
    // Prepares the speech model, or downloads an Ollama model or a built-in writer model; the
    // other fixes do nothing here.
    Task<void> downloadFix(AIHealthFix fix) override;

    EmbeddedLlamaRuntime& builtInWriter() { return writer_; }
    // The folder of the downloaded models, and the table that names the writers' files.
    LocalModelStore& modelStore() { return modelStore_; }
    const ModelRecommendations& recommendations() const { return options_.recommendations; }
    OllamaWriterRuntime& ollamaRuntime() { return ollamaRuntime_; }
    OllamaClient& ollama() { return ollama_; }
    SubscriptionClient& subscriptionTools() { return subscriptions_; }
    LocalWhisperTranscriber& neuralSpeech() { return neural_; }

private:
    AIClient* installedIn_ = nullptr;

    static std::vector<EmbeddedLlamaRuntime::Model> writerModels(const ModelRecommendations& table);
    EmbeddedLlamaRuntime::Options writerOptions();

    Task<std::expected<void, AIError>> download(EmbeddedLlamaRuntime::Model model,
                                                std::function<void(int64_t, int64_t)> progress);
    Task<std::optional<std::vector<OllamaModel>>> ollamaModels();
    // The speech model file the live transcript may run: the English one ("v2"), else the
    // multilingual one ("v3"), whichever is in the models folder; none without either.
    std::optional<std::filesystem::path> liveSpeechModel() const;
    // The speech analyzer's matching of a language ("auto" or one) to a locale the recognizer has
    // a model for, with the person's current locale.
    SpeechLocaleResolver::Resolution recognizerLocale(std::string_view requested) const;
    // `url` on the deployment's model host.
    std::string onModelSite(std::string url) const;
    // The speech model file, downloaded and checked when it is not in the models folder.
    Task<std::expected<void, AIError>> fetchSpeechModel(std::string fileName, std::function<void(double)> fraction);

    Services services_;
    Options options_;
    WhisperModelChoice whisperChoice_;
    LocalSpeechTranscriber speech_;
    LocalModelStore modelStore_;
    std::vector<EmbeddedLlamaRuntime::Model> writers_;
    ModelDownloader downloader_;
    EmbeddedLlamaRuntime writer_;
    SubscriptionClient subscriptions_;
    OllamaClient ollama_;
    OllamaWriterRuntime ollamaRuntime_;
    // Last: its queue goes first, so that no recognition outlives what it uses.
    LocalWhisperTranscriber neural_;
};

}  // namespace nolt
