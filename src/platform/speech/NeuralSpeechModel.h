// One loaded neural speech model (see NeuralSpeechEngine). Loading is slow and the model's
// weights are large, so the owner keeps it for as long as it transcribes.
//
// recognize() may run on several threads at once: every run has its own working state and the
// weights are only read.
#pragma once

#include <expected>
#include <stop_token>

#include "platform/speech/NeuralRecognition.h"
#include "platform/speech/NeuralRecognitionRequest.h"
#include "platform/speech/NeuralSpeechError.h"

namespace nolt {

class NeuralSpeechModel {
public:
    virtual ~NeuralSpeechModel() = default;

    // Whether the model decodes more languages than English.
    virtual bool isMultilingual() const = 0;

    // Recognises the request's samples. Blocks for as long as the model works; `stop` is
    // checked while it works, and a requested stop ends the run with `stopped`.
    [[nodiscard]] virtual std::expected<NeuralRecognition, NeuralSpeechError> recognize(
        const NeuralRecognitionRequest& request, std::stop_token stop) = 0;
};

}  // namespace nolt
