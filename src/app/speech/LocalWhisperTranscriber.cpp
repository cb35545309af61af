/*
 * Turns a recording into text and timed passages on this computer, with the heavy steps run as
 * jobs on one serial queue. transcribe() gets the model from manager(), decodes the file to
 * samples, runs recognize() for the text and, where boosting applies, hands that first reading to
 * boost(), which runs recognize() again over the same samples. prepare() goes through manager()
 * too, so a model prepared earlier is found in managers_. The first reading is already a complete
 * result: a second pass that fails, other than by a stop, leaves it standing.
 */
#include "app/speech/LocalWhisperTranscriber.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

#include "app/speech/TimedSpanGrouper.h"
#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"
#include "platform/speech/SpeechSamples.h"

namespace nolt {

namespace {

// Jobs are bound to a variable before they are awaited: g++ 12 moves a lambda with init
// captures bitwise when it is written inside the co_await expression itself.

AIError stopped() { return AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)); }

// A stop becomes the cancelled error, so that callers can tell it from a failure that needs a
// sentence for the person.
AIError recognitionError(const NeuralSpeechError& error) {
    if (error.kind == NeuralSpeechError::Kind::stopped) return stopped();
    return AIError::providerMessage(
        fmt::format("Nolt could not transcribe the recording on this computer: {}.", error.description));
}

// Confidence is dropped here, as passages need only text and times; boost() builds its own tokens
// with it.
std::vector<TimedToken> timedTokens(const std::vector<NeuralToken>& tokens) {
    std::vector<TimedToken> timed;
    timed.reserve(tokens.size());
    for (const NeuralToken& token : tokens) timed.push_back(TimedToken{token.text, token.start, token.end});
    return timed;
}

// Terms keep their order: "Ada" and "Oslo" give "Ada, Oslo".
std::string joinedTerms(const std::vector<std::string>& terms) {
    std::string prompt;
    for (const std::string& term : terms) {
        if (!prompt.empty()) prompt += ", ";
        prompt += term;
    }
    return prompt;
}

}  // namespace

LocalWhisperTranscriber::LocalWhisperTranscriber(NeuralSpeechEngine& engine, AudioFileOpener& audio, DiagnosticLog& log,
                                                 std::filesystem::path modelsFolder, WhisperModelChoice choice,
                                                 FetchFile fetch)
    : engine_(engine), audio_(audio), log_(log), modelsFolder_(std::move(modelsFolder)), choice_(choice),
      fetch_(std::move(fetch)), queue_(BundleIdentifier::followedBy(".neural-speech")) {}

LocalWhisperTranscriber::~LocalWhisperTranscriber() = default;

// The loaded pointer is dropped here, but managers_ keeps the model for transcribe(). A repeated
// call with the same spelling returns from the table and reports no progress.
Task<std::expected<void, AIError>> LocalWhisperTranscriber::prepare(std::string model,
                                                                    WhisperPreparationProgress progress) {
    auto loaded = co_await manager(std::move(model), std::move(progress));
    if (!loaded) co_return std::unexpected(loaded.error());
    co_return std::expected<void, AIError>();
}

Task<std::expected<void, AIError>> LocalWhisperTranscriber::prepareSpellingHelper(std::string model,
                                                                                  WhisperPreparationProgress progress) {
    auto prepared = co_await prepare(std::move(model), std::move(progress));
    co_return prepared;
}

Task<std::expected<std::shared_ptr<NeuralSpeechModel>, AIError>> LocalWhisperTranscriber::manager(
    std::string model, WhisperPreparationProgress progress) {
    // An unknown version ends here, before anything is fetched or loaded.
    const std::optional<std::string> file = choice_.fileName(model);
    if (!file) co_return std::unexpected(AIError::providerMessage("Choose whisper.cpp v2 or v3 in Settings."));
    if (auto found = managers_.find(model); found != managers_.end()) co_return found->second;

    if (fetch_) {
        // The callback holds its own copy of `progress`, which is needed again after the fetch. It
        // may be null: transcribe() passes nullptr.
        std::function<void(double)> fraction = [progress](double done) {
            if (progress) progress(WhisperPreparationStep{WhisperPreparationStep::Downloading{done}});
        };
        auto fetched = co_await fetch_(*file, std::move(fraction));
        if (!fetched) co_return std::unexpected(std::move(fetched.error()));
    }
    if (progress) progress(WhisperPreparationStep{WhisperPreparationStep::PreparingForThisComputer{}});
    // The job captures the engine pointer and the finished path, not the transcriber, so managers_
    // stays out of reach of the queue's thread.
    auto load = [engine = &engine_, path = modelsFolder_ / *file] { return engine->load(path); };
    auto loaded = co_await runOn(queue_, std::move(load));
    // The load takes no stop token and runs to its end, so a stop is noticed only afterwards. It
    // is tested before the load's own error, so a stopped task reports cancellation even when the
    // load failed too.
    const bool stop = co_await cancelled();
    if (stop) co_return std::unexpected(stopped());
    if (!loaded) {
        co_return std::unexpected(AIError::providerMessage(fmt::format(
            "Could not prepare the local whisper.cpp model: {}. Check your connection for the first download, "
            "then retry.",
            loaded.error().description)));
    }
    // Only a successful load is stored; after a failure or a stop the next call goes through fetch
    // and load again.
    managers_[model] = *loaded;
    co_return *loaded;
}

Task<std::expected<NeuralRecognition, NeuralSpeechError>> LocalWhisperTranscriber::recognize(
    std::shared_ptr<NeuralSpeechModel> model, std::shared_ptr<const std::vector<float>> samples,
    std::optional<std::string> hint, std::string prompt) {
    // The job owns what it reads, so the samples and strings live as long as it does. The request
    // is built inside it for the same reason, and the job's stop token goes on to the engine.
    auto job = [model = std::move(model), samples = std::move(samples), hint = std::move(hint),
                prompt = std::move(prompt), threads = choice_.threads](std::stop_token stop) {
        const NeuralRecognitionRequest request{
            .samples = *samples, .language = hint, .prompt = prompt, .threads = threads};
        return model->recognize(request, stop);
    };
    auto recognition = co_await runOn(queue_, std::move(job));
    co_return recognition;
}

Task<LocalWhisperTranscriber::Transcription> LocalWhisperTranscriber::transcribe(
    std::filesystem::path file, std::string model, TranscriptionLanguage language, std::vector<std::string> vocabulary,
    bool boosting, WhisperVocabularyBoost::Tuning tuning) {
    // "v2" is English only and takes no hint; "v3" takes the language when the engine knows it.
    std::optional<std::string> hint;
    // Changes only together with the hint, so the result never names a language the engine was not
    // told. With "V3" and a known code "de" both are set; with "v2" the result stays automatic.
    TranscriptionLanguage reported = TranscriptionLanguage::automatic();
    if (CaseMapping::lowercased(model) == "v3") {
        const std::optional<std::string> code = language.languageCode();
        if (code && engine_.knowsLanguage(*code)) {
            hint = code;
            reported = language;
        }
    }

    auto loaded = co_await manager(model, nullptr);
    if (!loaded) co_return std::unexpected(loaded.error());

    auto read = [audio = &audio_, file = std::move(file)] {
        return SpeechSamples::read(*audio, file, NeuralRecognitionRequest::kSampleRate);
    };
    auto decoded = co_await runOn(queue_, std::move(read));
    if (!decoded) co_return std::unexpected(AIError::providerMessage(decoded.error().message()));
    // Shared and const, so both passes read one buffer and neither copies the audio.
    auto samples = std::make_shared<const std::vector<float>>(std::move(*decoded));
    // In seconds: at 16,000 samples a second, 480,000 samples would last 30.0.
    const double duration = static_cast<double>(samples->size()) / NeuralRecognitionRequest::kSampleRate;

    auto first = co_await recognize(*loaded, samples, hint, "");
    if (!first) co_return std::unexpected(recognitionError(first.error()));
    // Trimmed first, so a reading of nothing but whitespace counts as no speech.
    const std::string text(Whitespace::trimmed(first->text));
    if (text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::noSpeech));

    TranscriptionResult result;
    result.text = text;
    result.timedSpans = TimedSpanGrouper::passages(timedTokens(first->tokens), text, duration);
    result.language = reported;

    std::vector<std::string> terms = WhisperVocabularyBoost::terms(vocabulary, kMostTerms);
    // Without tokens there are no confidences to pick uncertain words by. boostedTerms stays
    // untouched on this path.
    if (!boosting || terms.empty() || first->tokens.empty()) co_return result;

    // `first` goes by reference, which holds because this coroutine keeps it in its frame until
    // boost() ends.
    auto boosted = co_await boost(*loaded, samples, hint, *first, std::move(terms), tuning);
    if (!boosted) co_return std::unexpected(boosted.error());
    // Two levels to tell apart: here the helper failed and boostedTerms stays as it was; below, it
    // ran without changing anything and the list is set but empty.
    if (!*boosted) co_return result;
    const std::optional<WhisperVocabularyBoost::Outcome>& outcome = **boosted;
    if (!outcome) {
        result.boostedTerms = std::vector<std::string>();
        co_return result;
    }
    std::vector<TimedToken> words;
    // The space keeps neighbouring words apart when their texts are joined, as whisper's own
    // tokens carry a leading one.
    for (const BoostedWord& word : outcome->words) words.push_back(TimedToken{" " + word.text, word.start, word.end});
    result.text = outcome->text;
    // Grouped anew from the boosted words, since the passages must match the replaced text.
    result.timedSpans = TimedSpanGrouper::passages(words, outcome->text, duration);
    result.boostedTerms = outcome->boostedTerms;
    co_return result;
}

Task<std::expected<std::optional<std::optional<WhisperVocabularyBoost::Outcome>>, AIError>>
LocalWhisperTranscriber::boost(std::shared_ptr<NeuralSpeechModel> model,
                               std::shared_ptr<const std::vector<float>> samples, std::optional<std::string> hint,
                               const NeuralRecognition& first, std::vector<std::string> terms,
                               WhisperVocabularyBoost::Tuning tuning) {
    using Boosted = std::optional<std::optional<WhisperVocabularyBoost::Outcome>>;
    const auto started = std::chrono::steady_clock::now();
    // `terms` is only read for the prompt, not moved: apply() and the log entry below still need
    // it.
    auto second = co_await recognize(std::move(model), std::move(samples), std::move(hint), joinedTerms(terms));
    if (!second) {
        if (second.error().kind == NeuralSpeechError::Kind::stopped) co_return std::unexpected(stopped());
        // The transcription stands without the helper; the failure is only logged.
        log_.log(DiagnosticCategory::transcription, "transcription.spellingHelperFailed", DiagnosticLevel::error,
                 {{DiagnosticField::errorDomain, DiagnosticValue::token("NeuralSpeechError")},
                  {DiagnosticField::errorCode, DiagnosticValue::integer(static_cast<int>(second.error().kind))}});
        co_return Boosted();
    }

    std::vector<BoostedToken> tokens;
    for (const NeuralToken& token : first.tokens) {
        tokens.push_back(BoostedToken{token.text, token.start, token.end, token.confidence});
    }
    std::optional<WhisperVocabularyBoost::Outcome> outcome;
    // A view into `second`, which stays in this frame. If both readings agree after trimming,
    // `outcome` stays empty and the rescoring is skipped.
    const std::string_view rescored = Whitespace::trimmed(second->text);
    if (rescored != Whitespace::trimmed(first.text)) {
        outcome = WhisperVocabularyBoost::apply(rescored, WhisperVocabularyBoost::words(tokens), terms,
                                                tuning.maximumConfidence);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // Logs the number of terms, the time taken and the number of terms written in, but no term or
    // transcript text.
    log_.log(DiagnosticCategory::transcription, "transcription.spellingHelper",
             {{DiagnosticField::count, DiagnosticValue::integer(static_cast<std::int64_t>(terms.size()))},
              {DiagnosticField::durationSeconds, DiagnosticValue::seconds(took.count())},
              {DiagnosticField::result,
               DiagnosticValue::integer(outcome ? static_cast<std::int64_t>(outcome->boostedTerms.size()) : 0)}});
    // The outer value is present even when `outcome` is empty, which tells transcribe() that the
    // helper ran.
    co_return Boosted(std::in_place, std::move(outcome));
}

}  // namespace nolt
