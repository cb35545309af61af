// A neural speech engine for which no model file exists. Stateless; any thread.
#pragma once

#include "platform/speech/NeuralSpeechEngine.h"

namespace nolt::test {

class MissingNeuralModels final : public NeuralSpeechEngine {
public:
    std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(const std::filesystem::path&) override {
        return std::unexpected(NeuralSpeechError{.kind = NeuralSpeechError::Kind::modelMissing, .description = "no model file"});
    }
    bool knowsLanguage(std::string_view) const override { return false; }
};

}  // namespace nolt::test
