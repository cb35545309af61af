// A neural speech engine that loads any model file and hears the same words in every recording:
// `heard` (nothing when empty). Set `heard` before anything is recognised; any thread then.
#pragma once

#include <memory>
#include <string>

#include "platform/speech/NeuralSpeechEngine.h"

namespace nolt::test {

class HearingNeuralModels final : public NeuralSpeechEngine {
public:
    std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(const std::filesystem::path&) override {
        return std::make_shared<Model>(heard);
    }
    bool knowsLanguage(std::string_view) const override { return false; }

    std::string heard;

private:
    class Model final : public NeuralSpeechModel {
    public:
        explicit Model(std::string heard) : heard_(std::move(heard)) {}
        bool isMultilingual() const override { return false; }
        std::expected<NeuralRecognition, NeuralSpeechError> recognize(const NeuralRecognitionRequest&,
                                                                      std::stop_token) override {
            return NeuralRecognition{.text = heard_};
        }

    private:
        const std::string heard_;
    };
};

}  // namespace nolt::test
