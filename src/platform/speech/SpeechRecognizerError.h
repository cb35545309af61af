// Why a speech recognizer gave no words. Plain value.
#pragma once

#include <string>

namespace nolt {

struct SpeechRecognizerError {
    enum class Kind {
        modelMissing,  // the recognizer's model files are not installed
        failed,        // the decoder refused to start or to take the audio
    };

    Kind kind = Kind::failed;
    // The recognizer library's own words, for diagnostics; never shown.
    std::string detail;

    bool operator==(const SpeechRecognizerError&) const = default;
};

}  // namespace nolt
