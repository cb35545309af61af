#include "platform/speech/PocketSphinxRecognizer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/MutexLock.h"
#include "core/text/Locales.h"
#include "platform/speech/PocketSphinxDecoder.h"

namespace nolt {

std::filesystem::path PocketSphinxRecognizer::defaultModelFolder() { return PocketSphinxDecoder::defaultModelFolder(); }

PocketSphinxRecognizer::PocketSphinxRecognizer(std::filesystem::path modelFolder)
    : modelFolder_(std::move(modelFolder)) {}

PocketSphinxRecognizer::~PocketSphinxRecognizer() = default;

bool PocketSphinxRecognizer::supportsLocale(std::string_view localeIdentifier) const {
    return Locales::languageCode(localeIdentifier) == "en";
}

std::expected<PocketSphinxDecoder*, SpeechRecognizerError> PocketSphinxRecognizer::decoder() {
    if (decoder_) return decoder_.get();
    std::expected<std::unique_ptr<PocketSphinxDecoder>, SpeechRecognizerError> made =
        PocketSphinxDecoder::load(modelFolder_);
    if (!made) return std::unexpected(made.error());
    decoder_ = std::move(*made);
    return decoder_.get();
}

void PocketSphinxRecognizer::release() {
    std::unique_ptr<PocketSphinxDecoder> freed;
    {
        MutexLock lock(mutex_);
        freed = std::move(decoder_);
    }
    // Freed outside the lock: a recognition waiting for it need not wait for the free too.
}

std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> PocketSphinxRecognizer::recognize(
    std::span<const float> samples, std::span<const std::string>) {
    MutexLock lock(mutex_);
    std::expected<PocketSphinxDecoder*, SpeechRecognizerError> made = decoder();
    if (!made) return std::unexpected(made.error());
    ps_decoder_t* ps = (*made)->get();
    std::vector<RecognizedWord> words;

    // Each stretch of speech between pauses is decoded as an utterance of its own, as the
    // decoder expects: one long utterance makes its search grow with the audio's length.
    // The decoder times every utterance's words from the first sample of its stream, which
    // begins anew here: the kept decoder would otherwise time these samples after all the
    // audio it was given before, and carry that audio's noise level over.
    auto collect = [&] {
        std::vector<RecognizedWord> heard = (*made)->words(0);
        words.insert(words.end(), std::make_move_iterator(heard.begin()), std::make_move_iterator(heard.end()));
    };
    auto failed = [](const char* step) {
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, step});
    };
    if (ps_start_stream(ps) < 0 || ps_start_utt(ps) < 0) return failed("start");

    constexpr std::size_t kBlock = 2048;
    std::vector<std::int16_t> block(kBlock);
    bool heardSpeech = false;
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t count = std::min(kBlock, samples.size() - at);
        std::transform(samples.begin() + static_cast<std::ptrdiff_t>(at),
                       samples.begin() + static_cast<std::ptrdiff_t>(at + count), block.begin(),
                       PocketSphinxDecoder::toPCM16);
        if (ps_process_raw(ps, block.data(), count, FALSE, FALSE) < 0) {
            ps_end_utt(ps);
            return failed("decode");
        }
        const bool inSpeech = ps_get_in_speech(ps) != 0;
        if (inSpeech) heardSpeech = true;
        if (!inSpeech && heardSpeech) {
            if (ps_end_utt(ps) < 0) return failed("end");
            collect();
            heardSpeech = false;
            if (ps_start_utt(ps) < 0) return failed("start");
        }
    }
    if (ps_end_utt(ps) < 0) return failed("end");
    collect();
    return words;
}

}  // namespace nolt
