// The neural speech engine on whisper.cpp: loads whisper.cpp's ggml model files and runs them
// on the CPU. Each recognition gets its own whisper.cpp state, so one loaded model serves
// several threads at once. whisper.cpp's own log lines are silenced: they would flood the
// standard error of the app and its tests.
//
// Any thread.
#pragma once

#include "platform/speech/NeuralSpeechEngine.h"

namespace nolt {

class WhisperSpeechEngine final : public NeuralSpeechEngine {
public:
    WhisperSpeechEngine();

    [[nodiscard]] std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(
        const std::filesystem::path& file) override;
    bool knowsLanguage(std::string_view code) const override;
};

}  // namespace nolt
