/*
 * Feeds audio blocks to the decoder and cuts them into utterances by the decoder's own speech
 * detection. process() opens an utterance when none is running, decodes the block, then reports a
 * changed hypothesis or, at the first pause after speech, the final words. A jump in time and
 * finish() end the utterance through the same endUtterance(). inUtterance_ tracks whether the
 * decoder has an utterance open; heardSpeech_ and lastHypothesis_ describe that utterance.
 */
#include "platform/speech/PocketSphinxStream.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <utility>

namespace nolt {

std::expected<std::unique_ptr<PocketSphinxStream>, SpeechRecognizerError> PocketSphinxStream::open(
    const std::filesystem::path& modelFolder) {
    std::expected<std::unique_ptr<PocketSphinxDecoder>, SpeechRecognizerError> decoder =
        PocketSphinxDecoder::load(modelFolder);
    if (!decoder) return std::unexpected(decoder.error());
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<PocketSphinxStream>(new PocketSphinxStream(std::move(*decoder)));
}

PocketSphinxStream::PocketSphinxStream(std::unique_ptr<PocketSphinxDecoder> decoder) : decoder_(std::move(decoder)) {}

PocketSphinxStream::~PocketSphinxStream() {
    if (inUtterance_) ps_end_utt(decoder_->get());
}

std::optional<PocketSphinxStream::Result> PocketSphinxStream::hypothesis(bool isFinal) const {
    const std::vector<RecognizedWord> words = decoder_->words(origin_);
    if (words.empty()) return std::nullopt;
    Result result{.start = words.front().startSeconds,
                  .end = words.back().startSeconds + words.back().durationSeconds,
                  .isFinal = isFinal};
    for (const RecognizedWord& word : words) {
        if (!result.text.empty()) result.text += ' ';
        result.text += word.text;
    }
    // Keeps the span from running backwards, whatever times the words carry.
    result.end = std::max(result.end, result.start);
    return result;
}

bool PocketSphinxStream::endUtterance(std::vector<Result>& results) {
    if (!inUtterance_) return true;
    // Cleared before the call, so that after a failure neither the destructor nor a later call
    // ends the same utterance again.
    inUtterance_ = false;
    if (ps_end_utt(decoder_->get()) < 0) return false;
    // An utterance of silence alone leaves no result.
    if (heardSpeech_) {
        if (std::optional<Result> final = hypothesis(true)) {
            results.push_back(std::move(*final));
        } else if (!lastHypothesis_.empty()) {
            // The words shown while speaking turned out to be noise: a final of nothing clears them.
            results.push_back({.start = utteranceStart_, .end = clock_, .isFinal = true});
        }
    }
    heardSpeech_ = false;
    lastHypothesis_.clear();
    return true;
}

std::expected<std::vector<PocketSphinxStream::Result>, SpeechRecognizerError> PocketSphinxStream::process(
    std::span<const float> samples, std::optional<double> start) {
    auto failed = [](const char* step) {
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, step});
    };
    ps_decoder_t* ps = decoder_->get();
    std::vector<Result> results;
    if (start && *start != clock_) {
        // A jump in the audio ends what was being said before it.
        if (!endUtterance(results)) return failed("end");
        clock_ = *start;
    }
    if (!inUtterance_) {
        if (ps_start_utt(ps) < 0) return failed("start");
        inUtterance_ = true;
        utteranceStart_ = clock_;
        // The decoder's word times run on over all audio fed to it, jumps not counted. With 10 s
        // fed and a jump to 60 s, origin_ is 50, so a word the decoder puts at 10.5 s is reported
        // at 60.5 s.
        origin_ = clock_ - fed_;
    }
    block_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), block_.begin(), PocketSphinxDecoder::toPCM16);
    // The two FALSE flags ask for the search to run now and say that more audio of this utterance
    // may follow.
    if (ps_process_raw(ps, block_.data(), block_.size(), FALSE, FALSE) < 0) return failed("decode");
    clock_ += static_cast<double>(samples.size()) / kSampleRate;
    fed_ += static_cast<double>(samples.size()) / kSampleRate;
    const bool inSpeech = ps_get_in_speech(ps) != 0;
    if (inSpeech) heardSpeech_ = true;
    // Silence before the first speech keeps the utterance open; only a pause after speech ends it.
    // The next block then starts a new one.
    if (!inSpeech && heardSpeech_) {
        if (!endUtterance(results)) return failed("end");
        return results;
    }
    if (heardSpeech_) {
        std::optional<Result> partial = hypothesis(false);
        // Copied before the result is moved out below, because lastHypothesis_ needs the text as
        // well.
        const std::string text = partial ? partial->text : std::string();
        if (partial && text != lastHypothesis_) results.push_back(std::move(*partial));
        lastHypothesis_ = text;
    }
    return results;
}

std::vector<PocketSphinxStream::Result> PocketSphinxStream::finish() {
    std::vector<Result> results;
    (void)endUtterance(results);
    return results;
}

}  // namespace nolt
