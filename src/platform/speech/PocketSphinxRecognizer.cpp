#include "platform/speech/PocketSphinxRecognizer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/MutexLock.h"
#include "core/text/Locales.h"

namespace nolt {

struct PocketSphinxRecognizer::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    // Frames per second of the acoustic front end, the unit of word times.
    double frameRate = 100;

    ~Decoder() {
        if (decoder) ps_free(decoder);
        if (config) cmd_ln_free_r(config);
    }
};

namespace {

// A filler ("[NOISE]", "++UH++"), a silence ("<sil>") or a sentence mark ("<s>", "</s>").
bool isFiller(std::string_view word) {
    return word.empty() || word.front() == '<' || word.front() == '[' || word.starts_with("++");
}

// "read(2)" is the second pronunciation of "read".
std::string_view withoutPronunciation(std::string_view word) {
    if (word.size() > 3 && word.back() == ')') {
        const std::size_t open = word.rfind('(');
        if (open != std::string_view::npos && open > 0) return word.substr(0, open);
    }
    return word;
}

std::int16_t toPCM16(float sample) {
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace

std::filesystem::path PocketSphinxRecognizer::defaultModelFolder() {
    return std::filesystem::path(NOLT_POCKETSPHINX_MODEL_DIR) / "en-us";
}

PocketSphinxRecognizer::PocketSphinxRecognizer(std::filesystem::path modelFolder)
    : modelFolder_(std::move(modelFolder)) {}

PocketSphinxRecognizer::~PocketSphinxRecognizer() = default;

bool PocketSphinxRecognizer::supportsLocale(std::string_view localeIdentifier) const {
    return Locales::languageCode(localeIdentifier) == "en";
}

std::expected<PocketSphinxRecognizer::Decoder*, SpeechRecognizerError> PocketSphinxRecognizer::decoder() {
    if (decoder_) return decoder_.get();
    const std::filesystem::path acoustic = modelFolder_ / "en-us";
    const std::filesystem::path language = modelFolder_ / "en-us.lm.bin";
    const std::filesystem::path dictionary = modelFolder_ / "cmudict-en-us.dict";
    std::error_code error;
    if (!std::filesystem::is_directory(acoustic, error) || !std::filesystem::is_regular_file(language, error) ||
        !std::filesystem::is_regular_file(dictionary, error)) {
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::modelMissing, modelFolder_.string()});
    }
    auto made = std::make_unique<Decoder>();
    // The first search pass alone, with phone lookahead and a bound on active models: the
    // second passes cost more than they gain on meeting speech.
    made->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-lm", language.c_str(), "-dict",
                               dictionary.c_str(), "-logfn", "/dev/null", "-fwdflat", "no", "-bestpath", "no",
                               "-pl_window", "10", "-maxhmmpf", "3000", nullptr);
    if (!made->config) return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "configuration"});
    made->decoder = ps_init(made->config);
    if (!made->decoder) return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "model load"});
    made->frameRate = std::max(1, static_cast<int>(cmd_ln_int32_r(made->config, "-frate")));
    decoder_ = std::move(made);
    return decoder_.get();
}

std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> PocketSphinxRecognizer::recognize(
    std::span<const float> samples, std::span<const std::string>) {
    MutexLock lock(mutex_);
    std::expected<Decoder*, SpeechRecognizerError> made = decoder();
    if (!made) return std::unexpected(made.error());
    ps_decoder_t* ps = (*made)->decoder;
    const double frameRate = (*made)->frameRate;
    std::vector<RecognizedWord> words;

    // Each stretch of speech between pauses is decoded as an utterance of its own, as the
    // decoder expects: one long utterance makes its search grow with the audio's length.
    std::size_t utteranceStart = 0;
    auto collect = [&] {
        const double offset = static_cast<double>(utteranceStart) / kSampleRate;
        for (ps_seg_t* segment = ps_seg_iter(ps); segment; segment = ps_seg_next(segment)) {
            const char* word = ps_seg_word(segment);
            if (!word || isFiller(word)) continue;
            int first = 0;
            int last = 0;
            ps_seg_frames(segment, &first, &last);
            words.push_back({std::string(withoutPronunciation(word)), offset + first / frameRate,
                             (last - first + 1) / frameRate});
        }
    };
    auto failed = [](const char* step) {
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, step});
    };
    if (ps_start_utt(ps) < 0) return failed("start");

    constexpr std::size_t kBlock = 2048;
    std::vector<std::int16_t> block(kBlock);
    bool heardSpeech = false;
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t count = std::min(kBlock, samples.size() - at);
        std::transform(samples.begin() + static_cast<std::ptrdiff_t>(at),
                       samples.begin() + static_cast<std::ptrdiff_t>(at + count), block.begin(), toPCM16);
        if (ps_process_raw(ps, block.data(), count, FALSE, FALSE) < 0) {
            ps_end_utt(ps);
            return failed("decode");
        }
        const bool inSpeech = ps_get_in_speech(ps) != 0;
        if (inSpeech) heardSpeech = true;
        if (!inSpeech && heardSpeech) {
            if (ps_end_utt(ps) < 0) return failed("end");
            collect();
            utteranceStart = at + count;
            heardSpeech = false;
            if (ps_start_utt(ps) < 0) return failed("start");
        }
    }
    if (ps_end_utt(ps) < 0) return failed("end");
    collect();
    return words;
}

}  // namespace nolt
