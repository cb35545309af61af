// One word a speech recognizer heard, with its time in the audio it was given. Plain value.
#pragma once

#include <string>

namespace nolt {

struct RecognizedWord {
    // The word as the recognizer spells it, without spaces.
    std::string text;
    // Seconds from the start of the recognized samples.
    double startSeconds = 0;
    double durationSeconds = 0;

    bool operator==(const RecognizedWord&) const = default;
};

}  // namespace nolt
