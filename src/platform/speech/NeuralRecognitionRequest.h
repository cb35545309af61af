// What one recognition run of a neural speech model is given. A plain value; the samples are
// borrowed and must stay alive for the run.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace nolt {

struct NeuralRecognitionRequest {
    static constexpr double kSampleRate = 16000;

    // Mono samples at kSampleRate, full scale ±1.
    std::span<const float> samples;
    // An ISO 639-1 code the model should decode as; none lets a multilingual model detect the
    // language (an English-only model always decodes English).
    std::optional<std::string> language;
    // Text that the decoder treats as what came before the audio: it leans the recognition
    // toward the spellings it holds. Empty: none.
    std::string prompt;
    // Worker threads of the engine; at least 1.
    int threads = 1;
};

}  // namespace nolt
