/*
 * Turns the failure kind into one sentence, taking the engine's name or the audio reader's own
 * message where the kind calls for it.
 */
#include "app/speech/SpeakerDiarizationError.h"

#include <fmt/format.h>

namespace nolt {

std::string SpeakerDiarizationError::message() const {
    switch (kind) {
        case Kind::unavailable:
            return fmt::format("{} is not available on this computer. Choose Standard (VBx) in Settings.",
                               displayName(engine));
        // The general sentence covers an audio failure that carries no reader error.
        case Kind::audio: return audioError ? audioError->message() : "Nolt could not read a recording.";
        case Kind::stopped: return "Finding speakers was stopped.";
    }
    return {};
}

}  // namespace nolt
