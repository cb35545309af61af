// A speech recognizer that finds no words in any English recording. Stateless; any thread.
#pragma once

#include "platform/speech/SpeechRecognizer.h"

namespace nolt::test {

class SilentRecognizer final : public SpeechRecognizer {
public:
    bool supportsLocale(std::string_view localeIdentifier) const override { return localeIdentifier.starts_with("en"); }
    std::vector<std::string> locales() const override { return {"en_US"}; }
    std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> recognize(std::span<const float>,
                                                                                std::span<const std::string>) override {
        return std::vector<RecognizedWord>{};
    }
};

}  // namespace nolt::test
