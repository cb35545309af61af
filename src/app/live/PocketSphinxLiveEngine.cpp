/*
 * Checks that the model and the language fit, then hands out recognizers that each own one decoder
 * stream. The engine itself opens no stream: a recognizer does so in start(), takes audio in
 * append() and flushes the rest in finish(). Decoder errors are turned into pause reasons on the
 * way out, and decoder results into live recognizer results.
 */
#include "app/live/PocketSphinxLiveEngine.h"

#include <utility>

#include "core/text/Locales.h"
#include "platform/speech/PocketSphinxStream.h"

namespace nolt {

namespace {

class PocketSphinxLiveRecognizer final : public LiveRecognizer {
public:
    explicit PocketSphinxLiveRecognizer(std::filesystem::path modelFolder) : modelFolder_(std::move(modelFolder)) {}

    // Opening the stream here rather than in the constructor lets a failure come back as a pause
    // reason. On failure stream_ stays as it was.
    std::expected<void, LivePauseReason> start() override {
        std::expected<std::unique_ptr<PocketSphinxStream>, SpeechRecognizerError> opened =
            PocketSphinxStream::open(modelFolder_);
        if (!opened) return std::unexpected(reason(opened.error()));
        stream_ = std::move(*opened);
        return {};
    }

    // Needs a start() that succeeded, since stream_ is used without a check. New results are added
    // after those already in `results`.
    std::expected<void, LivePauseReason> append(std::span<const float> samples, std::optional<double> start,
                                                std::vector<LiveRecognizerResult>& results) override {
        std::expected<std::vector<PocketSphinxStream::Result>, SpeechRecognizerError> heard =
            stream_->process(samples, start);
        if (!heard) return std::unexpected(reason(heard.error()));
        add(*heard, results);
        return {};
    }

    void finish(std::vector<LiveRecognizerResult>& results) override {
        // Without an opened stream there is nothing to flush, so finish() after a failed first
        // start() adds no results.
        if (stream_) add(stream_->finish(), results);
    }

private:
    // A missing model keeps its own kind, so it can be told from a decoder failure. For the rest,
    // the error's detail completes the sentence "PocketSphinx could not ...", so it has to read as
    // a verb phrase.
    static LivePauseReason reason(const SpeechRecognizerError& error) {
        if (error.kind == SpeechRecognizerError::Kind::modelMissing)
            return LivePauseReason::of(LivePauseReason::Kind::modelMissing);
        return {LivePauseReason::Kind::recognizerFailed, "PocketSphinx could not " + error.detail + "."};
    }

    // A final result settles everything up to its end: the decoder never goes back.
    static void add(const std::vector<PocketSphinxStream::Result>& heard, std::vector<LiveRecognizerResult>& results) {
        for (const PocketSphinxStream::Result& result : heard) {
            // A final result from 3.0 to 4.5 s gives settledThrough 4.5; one that may still change
            // leaves it empty.
            results.push_back({.passage = {result.start, result.end, result.text},
                               .isFinal = result.isFinal,
                               .settledThrough = result.isFinal ? std::optional<double>(result.end) : std::nullopt});
        }
    }

    std::filesystem::path modelFolder_;
    std::unique_ptr<PocketSphinxStream> stream_;
};

}  // namespace

std::unique_ptr<LiveTranscriptEngine> PocketSphinxLiveEngine::make(std::string locale,
                                                                   std::filesystem::path modelFolder) {
    if (!PocketSphinxDecoder::hasModel(modelFolder)) return nullptr;
    // "auto" is resolved once, here, so an engine keeps its language even if the system's locale
    // changes later.
    std::string language = locale == "auto" ? Locales::current() : std::move(locale);
    return std::unique_ptr<LiveTranscriptEngine>(
        new PocketSphinxLiveEngine(std::move(language), std::move(modelFolder)));
}

LiveModelAvailability PocketSphinxLiveEngine::checkAvailability() {
    // The model is checked before the language: without a model the answer is unavailable,
    // whatever language was asked for.
    if (!PocketSphinxDecoder::hasModel(modelFolder_)) return {LiveModelAvailability::Kind::unavailable, {}};
    if (Locales::languageCode(language_) != "en") return {LiveModelAvailability::Kind::unsupported, language_};
    return {LiveModelAvailability::Kind::ready, {}};
}

std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> PocketSphinxLiveEngine::makeRecognizer(
    const AudioArtifact::Source&) {
    // Checked again for each recognizer, because the model folder can change after make() has
    // looked at it. The source plays no part in the choice.
    const LiveModelAvailability availability = checkAvailability();
    if (availability.kind == LiveModelAvailability::Kind::unsupported) {
        return std::unexpected(LivePauseReason{LivePauseReason::Kind::unsupportedLanguage, language_});
    }
    if (availability.kind == LiveModelAvailability::Kind::unavailable) {
        return std::unexpected(LivePauseReason::of(LivePauseReason::Kind::modelMissing));
    }
    return std::make_unique<PocketSphinxLiveRecognizer>(modelFolder_);
}

}  // namespace nolt
