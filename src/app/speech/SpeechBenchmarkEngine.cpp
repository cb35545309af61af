/*
 * Keeps one table row per benchmark engine and answers from it: display text to engine by search,
 * engine to text and model choice by index.
 */
#include "app/speech/SpeechBenchmarkEngine.h"

#include "app/speech/WhisperModelName.h"
#include "core/model/BuiltInSpeechEngine.h"

#include <array>

namespace nolt {

namespace {

struct Row {
    SpeechBenchmarkEngine::Value value;
    std::string_view text;
    AIProvider::Value provider;
    std::string_view model;
};

// Rows stand in the order of the enum, because text() and choice() index with the enum's number:
// whisperV3 is 3 and finds the fourth row, with model "v3". A new engine needs its row at the
// matching place and the array size raised.
constexpr std::array<Row, 5> kRows = {{
    {SpeechBenchmarkEngine::systemSpeechAnalyzer, "System speech analyzer (on-device)",
     AIProvider::systemSpeechAnalyzer, "auto"},
    {SpeechBenchmarkEngine::systemSpeechRecognizer, builtInSpeechEngineName, AIProvider::onDevice, "auto"},
    {SpeechBenchmarkEngine::whisper, WhisperModelName::v2English, AIProvider::whisper, "v2"},
    {SpeechBenchmarkEngine::whisperV3, WhisperModelName::v3Multilingual, AIProvider::whisper, "v3"},
    {SpeechBenchmarkEngine::ollama, "Ollama (local, experimental)", AIProvider::ollama, "gemma4:e2b-it-qat"},
}};

}  // namespace

// Compares whole texts, case included, so after a change to a row's text the former one gives
// none.
std::optional<SpeechBenchmarkEngine> SpeechBenchmarkEngine::fromText(std::string_view text) {
    for (const Row& row : kRows) {
        if (row.text == text) return SpeechBenchmarkEngine(row.value);
    }
    return std::nullopt;
}

std::vector<SpeechBenchmarkEngine> SpeechBenchmarkEngine::available(bool speechAnalyzerAvailable) {
    std::vector<SpeechBenchmarkEngine> engines;
    for (const Row& row : kRows) {
        if (row.value != systemSpeechAnalyzer || speechAnalyzerAvailable) engines.emplace_back(row.value);
    }
    return engines;
}

std::string_view SpeechBenchmarkEngine::text() const { return kRows[value_].text; }

ModelChoice SpeechBenchmarkEngine::choice() const {
    return ModelChoice(kRows[value_].provider, std::string(kRows[value_].model));
}

}  // namespace nolt
