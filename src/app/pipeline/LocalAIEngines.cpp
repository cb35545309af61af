/*
 * Connects the AI client's local choices to the engines that carry them out. The constructor
 * builds one set of engines over shared services, with one model folder and one downloader behind
 * the writer models and the speech model files. After install, transcribe and write pick an engine
 * by the choice's provider and turn the recognizer's and the downloader's failures into AIError.
 * Engines that need a model file call back into this object, which fetches it through the shared
 * downloader. The remaining methods report what is present now by asking the disk, the writer
 * runtime or the Ollama service again on each call.
 */
#include "app/pipeline/LocalAIEngines.h"

#include <algorithm>

#include "app/live/WhisperLiveEngine.h"
#include "app/speech/ModelFileMetadata.h"
#include "core/text/Locales.h"

namespace nolt {

namespace {

// The tuning the AI client always hands the neural model's vocabulary boost.
constexpr WhisperVocabularyBoost::Tuning kBoostTuning{
    .contextBiasingWeight = 4.5f,
    .minimumSimilarity = 0.55f,
    .adaptiveThresholds = true,
    .spotterRescue = true,
    .spotterRescueSimilarity = 0.0f,
    .maximumConfidence = 0.9f,
};

// A stop stays a stop, as every engine of the AI client reports one; the rest are the
// recognizer's own sentences.
AIError aiError(const LocalSpeechError& error) {
    if (error.kind == LocalSpeechError::Kind::cancelled) {
        return AIError::transport(HTTPError::of(HTTPError::Kind::cancelled));
    }
    return AIError::providerMessage(error.message());
}

// Gives null both for an unknown id and for a writer without a GGUF file, so a caller that gets a
// pointer may read engine->gguf without a further check. The pointer leads into the table passed
// in and is good only as long as that table is neither changed nor destroyed.
const ModelRecommendations::Engine* writerEngine(const ModelRecommendations& table, const std::string& id) {
    const auto found = table.writers.find(id);
    return found == table.writers.end() || !found->second.gguf ? nullptr : &found->second;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones read earlier ones:
// speech_ needs services_, downloader_ needs modelStore_, and writerOptions() reads options_,
// modelStore_ and writers_. Moving a declaration in the header can therefore make an engine start
// from members that do not exist yet. Several engines also keep callbacks that capture this, so
// the object must stay at one address, which the deleted copy operations ensure.
LocalAIEngines::LocalAIEngines(Services services, Options options)
    : services_(std::move(services)), options_(std::move(options)),
      whisperChoice_(WhisperModelChoice::forHardware(options_.hardware.memoryGB,
                                                     static_cast<int>(options_.hardware.processorCount))),
      speech_(services_.recognizer, services_.audio), modelStore_(services_.files, options_.libraryFolder),
      writers_(writerModels(options_.recommendations)),
      downloader_(modelStore_, services_.http, services_.loop.clock(),
                  [this]() -> std::optional<std::int64_t> {
                      // Asked again at each call, since downloads and other programs change the
                      // free space while the app runs. A volume that cannot tell its space gives
                      // no value, which is different from zero bytes free.
                      const auto space = services_.files.availableSpace(options_.libraryFolder);
                      if (!space) return std::nullopt;
                      return static_cast<std::int64_t>(*space);
                  }),
      writer_(services_.loop, services_.files, writerOptions(), services_.log),
      subscriptions_(services_.workers, services_.files),
      ollama_(services_.http, services_.audio, services_.workers,
              OllamaClient::Options{.baseURL = options_.ollamaBase,
                                    .vettedTags = options_.recommendations.vettedOllamaTags()}),
      ollamaRuntime_(ollama_, services_.files),
      neural_(services_.neuralSpeech, services_.audio, services_.log, modelStore_.root(), whisperChoice_,
              [this](std::string fileName, std::function<void(double)> fraction) {
                  // The transcriber gets its model file through this callback, so speech models
                  // use the same downloader and folder as the writer models.
                  return fetchSpeechModel(std::move(fileName), std::move(fraction));
              }) {}

// Static because it runs while the constructor is still initialising members; it depends on the
// table alone. It reads gguf unchecked, so embeddedWriters() must return only engines that have a
// file.
std::vector<EmbeddedLlamaRuntime::Model> LocalAIEngines::writerModels(const ModelRecommendations& table) {
    std::vector<EmbeddedLlamaRuntime::Model> models;
    for (const ModelRecommendations::Engine& engine : table.embeddedWriters()) {
        models.push_back({.id = engine.id,
                          .displayName = engine.displayName,
                          .fileName = engine.gguf->fileName,
                          .sizeBytes = engine.gguf->sizeBytes,
                          .residentGB = engine.residentGB});
    }
    return models;
}

// Called from the constructor's initialiser list just before writer_ is built, so it may use only
// members declared ahead of writer_. The downloader callback captures this but does not use it
// until a download is asked for.
EmbeddedLlamaRuntime::Options LocalAIEngines::writerOptions() {
    const ModelRecommendations::Tier* tier = options_.recommendations.tier(options_.hardware);
    std::optional<int64_t> tierContext;
    // Stays empty when no tier matches the hardware or the matching tier names no context size; no
    // default is put in here.
    if (tier && tier->writerContextTokens) tierContext = *tier->writerContextTokens;
    return {.helper = options_.helper,
            .modelsRoot = modelStore_.root(),
            .writers = writers_,
            .contextTokens = std::nullopt,
            .tierContextTokens = tierContext,
            .downloader = [this](EmbeddedLlamaRuntime::Model model, std::function<void(int64_t, int64_t)> progress) {
                // Goes through the private download() so that the file comes from the configured
                // model host and errors arrive as AIError.
                return download(std::move(model), std::move(progress));
            }};
}

// Engines that were never installed have nothing to unlink. Otherwise both links set by install
// are cleared, before the members they lead to are destroyed.
LocalAIEngines::~LocalAIEngines() {
    if (!installedIn_) return;
    installedIn_->ollama.reset();
    installedIn_->local.reset();
}

void LocalAIEngines::install(AIClient& client) {
    client.ollama.set(ollama_);
    client.local.set(*this);
    // Kept as a plain pointer for the destructor, so the client must still exist when these
    // engines are destroyed.
    installedIn_ = &client;
}

// Whisper choices go to the neural model and everything else to the system recognizer. The two
// branches differ in errors: the neural transcriber's result is returned as it comes, while the
// recognizer's LocalSpeechError passes through aiError first.
Task<AIClient::Transcription> LocalAIEngines::transcribe(std::filesystem::path file, ModelChoice choice,
                                                         TranscriptionLanguage language,
                                                         std::vector<std::string> vocabulary) {
    if (choice.provider() == AIProvider::whisper) {
        // Read for each transcription, so a changed setting applies from the next one without
        // rebuilding the engine.
        const bool boosting = services_.settings.devicePreferences().whisperVocabularyBoosting;
        auto heard = co_await neural_.transcribe(std::move(file), choice.model, std::move(language),
                                                 std::move(vocabulary), boosting, kBoostTuning);
        co_return heard;
    }
    // onDevice, and systemSpeechAnalyzer, whose speech analyzer this platform lacks. That choice
    // keeps the analyzer's matching of the language to a locale the recognizer has a model for:
    // "en" or "en-GB" is its US English, and an automatic language whose locale has none falls
    // back to it.
    std::string locale = language.storageValue();
    // Only this provider has its language matched; for onDevice the stored language value, "auto"
    // included, reaches the recognizer unchanged.
    if (choice.provider() == AIProvider::systemSpeechAnalyzer) {
        const SpeechLocaleResolver::Resolution resolved = recognizerLocale(locale);
        // Stops before the recognizer is started, and the error names the locale that was looked
        // for.
        if (resolved.kind == SpeechLocaleResolver::Resolution::Kind::unsupported) {
            co_return std::unexpected(aiError(LocalSpeechError::unsupportedLocale(resolved.identifier)));
        }
        locale = resolved.identifier;
    }
    auto heard = co_await speech_.transcribe(std::move(file), std::move(locale), std::move(vocabulary));
    if (!heard) co_return std::unexpected(aiError(heard.error()));
    co_return std::move(*heard);
}

Task<AIClient::Writing> LocalAIEngines::write(std::string instructions, std::string user, ModelChoice choice) {
    // Taken out before choice is moved into the subscription call below, because the path override
    // still depends on it.
    const AIProvider provider = choice.provider();
    if (provider == AIProvider::embeddedLlama) {
        auto written = co_await writer_.complete(std::move(instructions), std::move(user), choice.model);
        co_return written;
    }
    // The subscription tools: the AI client sends no other provider here.
    const DevicePreferences device = services_.settings.devicePreferences();
    // Anything other than claudeSubscription takes the Codex path here, so a further provider sent
    // to this method would need a branch of its own.
    std::string override = provider == AIProvider::claudeSubscription ? device.claudeCLIPath : device.codexCLIPath;
    auto written = co_await subscriptions_.enhance(std::move(instructions), std::move(user), std::move(choice),
                                                   std::move(override));
    co_return written;
}

// Fetches one writer model by id. The url, size and digest come from the recommendations table,
// not from the model passed in, whose id alone is used.
Task<std::expected<void, AIError>> LocalAIEngines::download(EmbeddedLlamaRuntime::Model model,
                                                            std::function<void(int64_t, int64_t)> progress) {
    const ModelRecommendations::Engine* engine = writerEngine(options_.recommendations, model.id);
    if (!engine) co_return std::unexpected(AIError::providerMessage("This writer model has no file to download."));
    // Turns the downloader's progress record into the two byte counts the writer runtime expects.
    // An empty callback is allowed and is skipped.
    ModelDownloader::ProgressHandler report = [progress = std::move(progress)](const ModelDownloader::Progress& step) {
        if (progress) progress(step.completedBytes, step.totalBytes);
    };
    // A copy, so that pointing the url at another host leaves the table's entry as it was. Only
    // the address changes; the file's other details stay those of the table.
    GGUFFile file = *engine->gguf;
    file.url = onModelSite(std::move(file.url));
    auto fetched = co_await downloader_.download(file, std::move(report));
    if (!fetched) co_return std::unexpected(AIError::providerMessage(fetched.error().message()));
    co_return std::expected<void, AIError>{};
}

// Without a configured site the address comes back unchanged, so callers can pass every download
// address through here.
std::string LocalAIEngines::onModelSite(std::string url) const {
    if (!options_.modelSite) return url;
    return ModelFileMetadata::onSite(url, *options_.modelSite);
}

// Makes sure one speech model file is in the models folder, for the neural transcriber, which
// calls it through the callback given in the constructor.
Task<std::expected<void, AIError>> LocalAIEngines::fetchSpeechModel(std::string fileName,
                                                                    std::function<void(double)> fraction) {
    // A file already there counts as success: nothing is downloaded, no progress is reported and
    // the settings are not told of an arrival.
    if (services_.files.exists(modelStore_.root() / fileName)) co_return std::expected<void, AIError>{};
    // Neither size nor digest is known here: the site's own file list for the pinned commit gives both.
    GGUFFile file{onModelSite(WhisperModelChoice::downloadURL(fileName)), "", 0, fileName};
    ModelDownloader::ProgressHandler report = [fraction = std::move(fraction)](const ModelDownloader::Progress& step) {
        // The total can be zero while the size is not known, and the check keeps that from
        // becoming a division by zero. With 50 of 200 bytes done the callback gets 0.25.
        if (fraction && step.totalBytes > 0) fraction(static_cast<double>(step.completedBytes) / step.totalBytes);
    };
    auto fetched = co_await downloader_.download(std::move(file), std::move(report));
    if (!fetched) co_return std::unexpected(AIError::providerMessage(fetched.error().message()));
    // Reached only after a successful download. The version is found by comparing names: the file
    // this hardware uses for "v2" is reported as "v2", and any other name as "v3".
    services_.settings.speechModelArrived(whisperChoice_.fileName("v2") == fileName ? "v2" : "v3");
    co_return std::expected<void, AIError>{};
}

// A version for which this hardware's choice has no file name counts as absent. The disk is asked
// each time, so a file removed while the app runs is noticed.
bool LocalAIEngines::speechModelPresent(std::string_view version) const {
    const std::optional<std::string> name = whisperChoice_.fileName(version);
    return name && services_.files.exists(modelStore_.root() / *name);
}

std::optional<std::filesystem::path> LocalAIEngines::liveSpeechModel() const {
    for (std::string_view version : {"v2", "v3"}) {
        // The name can be read without a check because speechModelPresent is true only when there
        // is one. The order of the list is the preference: with both files present, "v2" is
        // returned.
        if (speechModelPresent(version)) return modelStore_.root() / *whisperChoice_.fileName(version);
    }
    return std::nullopt;
}

SpeechLocaleResolver::Resolution LocalAIEngines::recognizerLocale(std::string_view requested) const {
    // The current locale and the recognizer's list are both read per call, so nothing here goes
    // stale when either changes.
    return SpeechLocaleResolver::resolve(requested, Locales::current(), services_.recognizer.locales());
}

std::unique_ptr<LiveTranscriptEngine> LocalAIEngines::make(std::string_view locale) {
    // The own recognizer stands where the speech analyzer does, with its matching of the language;
    // a language it has no model for is passed on as asked, for the engine to say so.
    std::unique_ptr<LiveTranscriptEngine> own =
        services_.ownLiveEngines ? services_.ownLiveEngines->make(recognizerLocale(locale).identifier) : nullptr;
    // Looked up for each engine made, so a model downloaded since the last live transcript is used
    // by the next one.
    const std::optional<std::filesystem::path> model = liveSpeechModel();
    if (!model) return own;
    // The own engine becomes the fallback and may be null when there is none. The language given
    // here is the one requested, not the recognizer's matched locale, with "auto" replaced by the
    // current locale.
    return std::make_unique<WhisperLiveEngine>(
        WhisperLiveEngine::Services{.speech = services_.neuralSpeech,
                                    .modelFile = *model,
                                    .language = locale == "auto" ? Locales::current() : std::string(locale),
                                    .fallback = std::move(own),
                                    .threads = whisperChoice_.threads});
}

TranscriptionEngines LocalAIEngines::transcriptionEngines() const {
    return {.v2Present = speechModelPresent("v2"), .v3Present = speechModelPresent("v3"), .analyzerAvailable = false};
}

LocalAIPlan LocalAIEngines::localPlan() const {
    // Held in a variable because begin() and end() below must come from the same vector; two
    // separate calls would give iterators into different ones.
    std::vector<std::string> downloaded = writer_.downloadedModels();
    LocalAIEnvironment environment{
        .whisperV3Downloaded = transcriptionEngines().v3Present,
        .embeddedRuntimeAvailable = writer_.isAvailable(),
        .embeddedModels = {downloaded.begin(), downloaded.end()},
        .embeddedPartialBytes = LocalAIEnvironment::partialDownloads(modelStore_, options_.recommendations),
    };
    // A copy, since only the free disk space is measured again; memory, processors and the rest
    // stay as they were given in the options.
    HardwareProfile profile = options_.hardware;
    profile.freeDiskGB = HardwareProfile::current(services_.files).freeDiskGB;
    return LocalAIPlan::make(profile, environment, options_.recommendations);
}

// Waits for the chosen work to end before it returns, so a check made afterwards sees the final
// state. A failed fix ends the same way as a successful one.
Task<void> LocalAIEngines::downloadFix(AIHealthFix fix) {
    // Failures and progress are not reported here: the check that follows shows what is missing.
    const LocalWriterRuntime::Progress ignoreProgress = [](const std::string&, std::optional<double>) {};
    switch (fix.kind) {
        case AIHealthFix::Kind::prepareTranscription: {
            // This kind takes its model from fix.choice, while the two downloads below take theirs
            // from fix.text.
            auto prepared = co_await neural_.prepare(fix.choice.model, {});
            (void)prepared;
            break;
        }
        case AIHealthFix::Kind::downloadModel: {
            auto pulled = co_await ollamaRuntime_.download(fix.text, ignoreProgress);
            (void)pulled;
            break;
        }
        case AIHealthFix::Kind::downloadEmbeddedModel: {
            auto downloaded = co_await writer_.download(fix.text, ignoreProgress);
            (void)downloaded;
            break;
        }
        default: break;
    }
}

Task<std::optional<std::vector<OllamaModel>>> LocalAIEngines::ollamaModels() {
    auto installed = co_await ollama_.installedModels();
    // No value means the service gave no answer, while an empty list means it answered and has no
    // models. The error itself is dropped.
    if (!installed) co_return std::nullopt;
    co_return std::move(*installed);
}

// Hands over functions instead of finished lists, so each fact is gathered when the environment
// asks for it. They capture this, so the engines must outlive the wait below. A missing helper is
// passed as an empty path.
Task<WriterFallbackEnvironment> LocalAIEngines::fallbackEnvironment() {
    WriterFallbackEnvironment::Probes probes{
        .ollamaModels = [this] { return ollamaModels(); },
        .helperProgram = options_.helper.value_or(std::filesystem::path()),
        .downloadedModels = [this] { return writer_.downloadedModels(); },
        .modelFileSize = [this](const std::string& id) -> std::optional<std::int64_t> {
            // The size comes from the table, not from the disk, so it is known for models that are
            // not downloaded. Unknown ids and writers without a file give no value.
            const ModelRecommendations::Engine* engine = writerEngine(options_.recommendations, id);
            if (!engine) return std::nullopt;
            return engine->gguf->sizeBytes;
        },
    };
    auto environment = co_await WriterFallbackEnvironment::current(services_.files, std::move(probes));
    co_return environment;
}

std::string LocalAIEngines::builtInWriterName(const std::string& id) const {
    // Searches the list built at construction, so it needs no disk access.
    return EmbeddedLlamaRuntime::displayName(id, writers_);
}

}  // namespace nolt
