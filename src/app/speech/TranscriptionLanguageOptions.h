// The texts of the transcription-language controls that depend on the engine: the label of
// the automatic entry and the help line. A plain value: any thread.
#pragma once

#include <string>

#include "core/model/AIProvider.h"

namespace nolt {

struct TranscriptionLanguageOptions {
    AIProvider provider = AIProvider::onDevice;
    std::string model;

    // The system's own recognizers (onDevice and systemSpeechAnalyzer).
    bool usesSystemSpeech() const;
    std::string autoLabel() const;
    std::string help() const;
};

}  // namespace nolt
