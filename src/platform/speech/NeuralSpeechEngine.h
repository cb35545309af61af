// The on-device neural speech engine: loads model files and answers which languages a
// multilingual model can be told to decode. The app reaches whisper.cpp only through this
// interface (WhisperSpeechEngine); its tests use fakes.
//
// Any thread; load() blocks while it reads the file.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/speech/NeuralSpeechError.h"
#include "platform/speech/NeuralSpeechModel.h"

namespace nolt {

class NeuralSpeechEngine {
public:
    virtual ~NeuralSpeechEngine() = default;

    // The model in `file`: modelMissing when there is no such file, modelUnreadable when the
    // engine cannot load it.
    [[nodiscard]] virtual std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(
        const std::filesystem::path& file) = 0;

    // Whether `code` (an ISO 639-1 code in lower case) names a language the engine's
    // multilingual models decode.
    virtual bool knowsLanguage(std::string_view code) const = 0;
};

}  // namespace nolt
