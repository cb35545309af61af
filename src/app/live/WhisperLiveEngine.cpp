/*
 * Collects audio into passages and runs whisper.cpp over the whole passage again as it grows,
 * giving changeable text while someone speaks and a final text when the passage ends. The engine
 * checks the model file and the language, and makes recognizers that share one loaded model. The
 * first runs are timed; when they are too slow, the recognizer passes its audio to one made by the
 * fallback engine and from then on only forwards calls. If the model file is missing, the engine
 * uses the fallback from the start.
 */
#include "app/live/WhisperLiveEngine.h"

#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "core/base/Mutex.h"
#include "core/base/MutexLock.h"
#include "core/text/Locales.h"

namespace nolt {

// Lets the recognizers of one engine find a model that is already loaded. The pointer is weak, so
// the model is freed once the last recognizer using it lets go, and a later start() loads it
// again.
struct WhisperLiveEngine::SharedModel {
    Mutex mutex;
    std::weak_ptr<NeuralSpeechModel> loaded GUARDED_BY(mutex);
};

namespace {

constexpr double kRate = 16000;
// Mean power above which a block holds speech (about -40 dBFS).
constexpr double kSpeechPower = 1e-4;

using MakeFallback = std::function<std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason>()>;

// What the model wrote for the audio, or nothing for its marks of silence and noise ("[BLANK_AUDIO]").
std::string spokenText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\n");
    std::string trimmed = text.substr(first, last - first + 1);
    // Dropped only when the brackets enclose the text from first to last character: "(laughs)"
    // gives nothing, while "(laughs) yes" is kept.
    if ((trimmed.front() == '[' && trimmed.back() == ']') || (trimmed.front() == '(' && trimmed.back() == ')'))
        return {};
    return trimmed;
}

class WhisperLiveRecognizer final : public LiveRecognizer {
public:
    struct Needs {
        // Held by reference, so the speech engine must outlive each recognizer.
        NeuralSpeechEngine& speech;
        std::filesystem::path modelFile;
        std::shared_ptr<WhisperLiveEngine::SharedModel> shared;
        std::string language;
        std::function<double()> seconds;
        int threads;
        // Empty when there is no fallback engine; the runs are then not timed and whisper.cpp is
        // kept however slow it is.
        MakeFallback makeFallback;
    };

    explicit WhisperLiveRecognizer(Needs needs) : needs_(std::move(needs)) {}

    std::expected<void, LivePauseReason> start() override {
        // Held during the load as well: a second recognizer starting meanwhile waits and then
        // finds the model, instead of loading another copy.
        const MutexLock lock(needs_.shared->mutex);
        model_ = needs_.shared->loaded.lock();
        if (model_) return {};
        std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> loaded =
            needs_.speech.load(needs_.modelFile);
        if (!loaded) {
            if (loaded.error().kind == NeuralSpeechError::Kind::modelMissing) {
                return std::unexpected(LivePauseReason::of(LivePauseReason::Kind::modelMissing));
            }
            return std::unexpected(
                LivePauseReason{LivePauseReason::Kind::recognizerFailed, "whisper.cpp could not load its model."});
        }
        model_ = std::move(*loaded);
        needs_.shared->loaded = model_;
        return {};
    }

    std::expected<void, LivePauseReason> append(std::span<const float> samples, std::optional<double> start,
                                                std::vector<LiveRecognizerResult>& results) override {
        if (fallback_) return fallback_->append(samples, start, results);
        if (start && *start != clock_) {
            // A jump in the audio ends what was being said before it.
            if (std::expected<void, LivePauseReason> ended = endPassage(results); !ended) return ended;
            clock_ = *start;
        }
        // An empty passage takes its start from the clock, before the clock moves past the new
        // samples.
        if (passage_.empty()) passageStart_ = clock_;
        passage_.insert(passage_.end(), samples.begin(), samples.end());
        // The clock follows the number of samples: 32000 samples move it from 10 s to 12 s.
        clock_ += static_cast<double>(samples.size()) / kRate;
        sinceRun_ += samples.size();
        double power = 0;
        for (float sample : samples) power += static_cast<double>(sample) * sample;
        // The block is judged as a whole by its mean power. A steady amplitude of 0.02 gives
        // 0.0004 and counts as speech; 0.005 gives 0.000025 and counts as quiet. An empty block is
        // kept out of the division.
        if (!samples.empty() && power / static_cast<double>(samples.size()) > kSpeechPower) {
            heardSpeech_ = true;
            quiet_ = 0;
        } else {
            quiet_ += samples.size();
        }
        if (!heardSpeech_) {
            // Silence before any speech is not kept.
            if (static_cast<double>(passage_.size()) > WhisperLiveEngine::kPauseSeconds * kRate) passage_.clear();
            return {};
        }
        // Quiet ends a passage naturally; the length limit ends one spoken without a pause, which
        // would otherwise make each run longer than the last.
        if (static_cast<double>(quiet_) >= WhisperLiveEngine::kPauseSeconds * kRate ||
            static_cast<double>(passage_.size()) >= WhisperLiveEngine::kLongestPassageSeconds * kRate) {
            return endPassage(results);
        }
        // The passage is kept after this run, so the next result covers the same words again with
        // more audio behind them.
        if (static_cast<double>(sinceRun_) >= WhisperLiveEngine::kStepSeconds * kRate) return run(false, results);
        return {};
    }

    void finish(std::vector<LiveRecognizerResult>& results) override {
        if (fallback_) return fallback_->finish(results);
        (void)endPassage(results);
    }

private:
    // Closes the passage with a final run if speech was heard. The buffer is emptied even when
    // that run fails, so the same audio is not tried again.
    std::expected<void, LivePauseReason> endPassage(std::vector<LiveRecognizerResult>& results) {
        std::expected<void, LivePauseReason> ran;
        if (heardSpeech_ && !passage_.empty()) ran = run(true, results);
        if (!fallback_) {
            passage_.clear();
            heardSpeech_ = false;
            quiet_ = 0;
        }
        return ran;
    }

    // Recognizes the passage from its start, not just the new samples, so a result replaces
    // earlier text for the same start time.
    std::expected<void, LivePauseReason> run(bool isFinal, std::vector<LiveRecognizerResult>& results) {
        sinceRun_ = 0;
        const double heard = static_cast<double>(passage_.size()) / kRate;
        const double began = needs_.seconds();
        std::expected<NeuralRecognition, NeuralSpeechError> recognized = model_->recognize(
            {.samples = passage_, .language = needs_.language, .prompt = {}, .threads = needs_.threads},
            std::stop_token());
        const double took = needs_.seconds() - began;
        if (!recognized) {
            return std::unexpected(LivePauseReason{LivePauseReason::Kind::recognizerFailed,
                                                   "whisper.cpp could not transcribe the audio."});
        }
        // Only the first successful runs are timed; after kTimedRuns of them the choice of
        // whisper.cpp stands. The limit grows with the audio: for a passage of 4 s, a run may take
        // up to 4 * kKeepsUp seconds.
        if (timedRuns_ < WhisperLiveEngine::kTimedRuns && needs_.makeFallback) {
            ++timedRuns_;
            if (took > WhisperLiveEngine::kKeepsUp * heard) return handOver(results);
        }
        const double end = passageStart_ + heard;
        const std::string text = spokenText(recognized->text);
        // An empty final is still sent, since it settles the time up to its end. An empty text
        // that is not final has nothing to show and is left out.
        if (isFinal || !text.empty()) {
            results.push_back({.passage = {passageStart_, end, text},
                               .isFinal = isFinal,
                               .settledThrough = isFinal ? std::optional<double>(end) : std::nullopt});
        }
        shownVolatile_ = !isFinal && !text.empty();
        return {};
    }

    // whisper.cpp does not keep up here: the passage so far and all that follows go to the
    // fallback recognizer.
    std::expected<void, LivePauseReason> handOver(std::vector<LiveRecognizerResult>& results) {
        // fallback_ is set only once the new recognizer has been made and started, so that
        // append() never forwards to one that failed to start.
        std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> made = needs_.makeFallback();
        if (!made) return std::unexpected(made.error());
        if (std::expected<void, LivePauseReason> started = (*made)->start(); !started) return started;
        fallback_ = std::move(*made);
        // Gives up this recognizer's share only; another recognizer using the same model keeps it
        // loaded.
        model_.reset();
        // The words shown while speaking are the fallback's to give again: a final of nothing clears them.
        if (shownVolatile_)
            results.push_back(
                {.passage = {passageStart_, clock_, ""}, .isFinal = true, .settledThrough = std::nullopt});
        std::vector<float> passage = std::move(passage_);
        passage_.clear();
        // Passing the passage's own start time places the fallback's words where they were spoken,
        // not at the moment of the change.
        return fallback_->append(passage, passageStart_, results);
    }

    Needs needs_;
    std::shared_ptr<NeuralSpeechModel> model_;
    std::unique_ptr<LiveRecognizer> fallback_;
    // The passage being spoken and where it starts on the session clock; the clock's next sample.
    std::vector<float> passage_;
    double passageStart_ = 0;
    double clock_ = 0;
    // Samples since the last run, which decides when the next changeable result is due.
    std::size_t sinceRun_ = 0;
    // Samples of quiet at the passage's end.
    std::size_t quiet_ = 0;
    bool heardSpeech_ = false;
    bool shownVolatile_ = false;
    int timedRuns_ = 0;
};

}  // namespace

WhisperLiveEngine::WhisperLiveEngine(Services services)
    : services_(std::move(services)), model_(std::make_shared<SharedModel>()) {}

LiveModelAvailability WhisperLiveEngine::checkAvailability() {
    std::error_code error;
    // With an error code given, exists() does not throw, and a path that cannot be examined counts
    // as missing. The answer is then the fallback's, since its recognizers would do the work.
    if (!std::filesystem::exists(services_.modelFile, error)) {
        if (services_.fallback) return services_.fallback->checkAvailability();
        return {LiveModelAvailability::Kind::unavailable, {}};
    }
    const std::string code = Locales::languageCode(services_.language);
    // whisper.cpp's ".en" files hear English only.
    const bool englishOnly = services_.modelFile.filename().string().find(".en.") != std::string::npos;
    // The language code decides, while the answer carries the full identifier. A file named
    // "ggml-base.en.bin" turns down "de" even if the speech engine knows that language.
    if ((englishOnly && code != "en") || !services_.speech.knowsLanguage(code)) {
        return {LiveModelAvailability::Kind::unsupported, services_.language};
    }
    return {LiveModelAvailability::Kind::ready, {}};
}

std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> WhisperLiveEngine::makeRecognizer(
    const AudioArtifact::Source& source) {
    std::error_code error;
    // Without the file the fallback's recognizer is returned directly, so no whisper.cpp
    // recognizer or timing is involved.
    if (!std::filesystem::exists(services_.modelFile, error) && services_.fallback) {
        return services_.fallback->makeRecognizer(source);
    }
    const LiveModelAvailability availability = checkAvailability();
    if (availability.kind == LiveModelAvailability::Kind::unsupported) {
        return std::unexpected(LivePauseReason{LivePauseReason::Kind::unsupportedLanguage, services_.language});
    }
    if (availability.kind == LiveModelAvailability::Kind::unavailable) {
        return std::unexpected(LivePauseReason::of(LivePauseReason::Kind::modelMissing));
    }
    MakeFallback fallback;
    if (services_.fallback) {
        // The recognizer may outlive this engine: it keeps the fallback engine alive.
        std::shared_ptr<LiveTranscriptEngine> engine = services_.fallback;
        // Makes nothing yet: the fallback recognizer comes into being only if the timing calls for
        // it. The source is captured by value because the call may come long after this method has
        // returned.
        fallback = [engine, source] { return engine->makeRecognizer(source); };
    }
    return std::make_unique<WhisperLiveRecognizer>(
        WhisperLiveRecognizer::Needs{.speech = services_.speech,
                                     .modelFile = services_.modelFile,
                                     .shared = model_,
                                     .language = Locales::languageCode(services_.language),
                                     .seconds = services_.seconds,
                                     .threads = services_.threads,
                                     .makeFallback = std::move(fallback)});
}

}  // namespace nolt
