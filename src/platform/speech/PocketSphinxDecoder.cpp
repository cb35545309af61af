#include "platform/speech/PocketSphinxDecoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nolt {

std::filesystem::path PocketSphinxDecoder::defaultModelFolder() {
    return std::filesystem::path(NOLT_POCKETSPHINX_MODEL_DIR) / "en-us";
}

bool PocketSphinxDecoder::hasModel(const std::filesystem::path& modelFolder) {
    std::error_code error;
    return std::filesystem::is_directory(modelFolder / "en-us", error) &&
           std::filesystem::is_regular_file(modelFolder / "en-us.lm.bin", error) &&
           std::filesystem::is_regular_file(modelFolder / "cmudict-en-us.dict", error);
}

std::expected<std::unique_ptr<PocketSphinxDecoder>, SpeechRecognizerError> PocketSphinxDecoder::load(
    const std::filesystem::path& modelFolder) {
    if (!hasModel(modelFolder)) {
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::modelMissing, modelFolder.string()});
    }
    const std::filesystem::path acoustic = modelFolder / "en-us";
    const std::filesystem::path language = modelFolder / "en-us.lm.bin";
    const std::filesystem::path dictionary = modelFolder / "cmudict-en-us.dict";
    std::unique_ptr<PocketSphinxDecoder> made(new PocketSphinxDecoder());
    // The library logs nothing: a log file of its own ("-logfn") is reopened by every decoder,
    // and the one open before it is lost with its buffer.
    err_set_logfp(nullptr);
    // The first search pass alone, with phone lookahead and a bound on active models: the
    // second passes cost more than they gain on meeting speech.
    made->config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-lm", language.c_str(), "-dict",
                                dictionary.c_str(), "-fwdflat", "no", "-bestpath", "no", "-pl_window", "10",
                                "-maxhmmpf", "3000", nullptr);
    if (!made->config_)
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "configuration"});
    made->decoder_ = ps_init(made->config_);
    if (!made->decoder_)
        return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "model load"});
    made->frameRate_ = std::max(1, static_cast<int>(cmd_ln_int32_r(made->config_, "-frate")));
    return made;
}

PocketSphinxDecoder::~PocketSphinxDecoder() {
    if (decoder_) ps_free(decoder_);
    if (config_) cmd_ln_free_r(config_);
}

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

}  // namespace

std::vector<RecognizedWord> PocketSphinxDecoder::words(double offset) const {
    std::vector<RecognizedWord> found;
    for (ps_seg_t* segment = ps_seg_iter(decoder_); segment; segment = ps_seg_next(segment)) {
        const char* word = ps_seg_word(segment);
        if (!word || isFiller(word)) continue;
        int first = 0;
        int last = 0;
        ps_seg_frames(segment, &first, &last);
        found.push_back(
            {std::string(withoutPronunciation(word)), offset + first / frameRate_, (last - first + 1) / frameRate_});
    }
    return found;
}

std::int16_t PocketSphinxDecoder::toPCM16(float sample) {
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace nolt
