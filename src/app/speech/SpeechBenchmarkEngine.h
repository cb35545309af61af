// The engines the settings' transcription benchmark can try, each with its display text (its
// stored value) and the transcription choice it stands for. A plain value: any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/model/ModelChoice.h"

namespace nolt {

class SpeechBenchmarkEngine {
public:
    enum Value { systemSpeechAnalyzer, systemSpeechRecognizer, whisper, whisperV3, ollama };

    constexpr SpeechBenchmarkEngine(Value value) : value_(value) {}

    // The engine whose display text is exactly `text`.
    static std::optional<SpeechBenchmarkEngine> fromText(std::string_view text);
    // The engines offered: all five with the system's speech analyzer, else all but that one.
    static std::vector<SpeechBenchmarkEngine> available(bool speechAnalyzerAvailable);

    constexpr Value value() const { return value_; }
    std::string_view text() const;
    ModelChoice choice() const;

    bool operator==(const SpeechBenchmarkEngine&) const = default;

private:
    Value value_;
};

}  // namespace nolt
