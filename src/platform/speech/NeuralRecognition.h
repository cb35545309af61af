// What a neural speech model recognised in one run: the whole text and its tokens with their
// times and confidences. A plain value.
#pragma once

#include <string>
#include <vector>

namespace nolt {

// One recognised sub-word token. A token that begins a word starts with a space.
struct NeuralToken {
    std::string text;
    // Seconds from the start of the samples.
    double start = 0;
    double end = 0;
    // The model's probability of the token, 0 to 1.
    float confidence = 0;

    bool operator==(const NeuralToken&) const = default;
};

struct NeuralRecognition {
    // The recognised text as the model writes it (the tokens' texts in order).
    std::string text;
    // The text's tokens in order; the engine's own control tokens are left out.
    std::vector<NeuralToken> tokens;
};

}  // namespace nolt
