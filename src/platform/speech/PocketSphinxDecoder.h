// One PocketSphinx decoder over Debian's US English model (acoustic model, language model and
// pronouncing dictionary below one folder), with the settings both the file recognizer and the
// live stream use, and the words of its hypothesis as both report them: fillers, silences and
// sentence marks are not words, and an alternative pronunciation ("read(2)") is its word.
//
// Loading the model takes about half a second. One thread at a time per decoder.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/speech/RecognizedWord.h"
#include "platform/speech/SpeechRecognizerError.h"

typedef struct cmd_ln_s cmd_ln_t;
typedef struct ps_decoder_s ps_decoder_t;

namespace nolt {

class PocketSphinxDecoder {
public:
    // The model that Debian's pocketsphinx-en-us installs.
    static std::filesystem::path defaultModelFolder();
    // Whether `modelFolder` holds the three parts of a model.
    static bool hasModel(const std::filesystem::path& modelFolder);

    // `modelFolder` holds "en-us/" (acoustic model), "en-us.lm.bin" and "cmudict-en-us.dict".
    [[nodiscard]] static std::expected<std::unique_ptr<PocketSphinxDecoder>, SpeechRecognizerError> load(
        const std::filesystem::path& modelFolder);
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    ps_decoder_t* get() const { return decoder_; }

    // The words of the current hypothesis, fillers left out, timed from `offset` seconds: where
    // the first sample of the decoder's stream lies. The decoder counts its frames from the
    // first audio it was given since its stream started (at load, and at each ps_start_stream),
    // across utterances, not from the current utterance's start.
    std::vector<RecognizedWord> words(double offset) const;
    // A sample of full scale ±1 as the decoder's 16-bit sample.
    static std::int16_t toPCM16(float sample);

private:
    PocketSphinxDecoder() = default;

    cmd_ln_t* config_ = nullptr;
    ps_decoder_t* decoder_ = nullptr;
    double frameRate_ = 100;
};

}  // namespace nolt
