// Why "Find speakers" could not run an engine on a recording; message() is the sentence for
// the person. A plain value.
#pragma once

#include <optional>
#include <string>

#include "app/speech/SpeakerEngine.h"
#include "core/capture/AudioFileError.h"

namespace nolt {

struct SpeakerDiarizationError {
    enum class Kind {
        unavailable,  // the engine's model does not exist on this platform
        audio,        // the recording could not be read: see `audioError`
        stopped,      // the awaiting task was stopped
    };

    Kind kind = Kind::unavailable;
    SpeakerEngine engine = SpeakerEngine::offlineVBx;
    std::optional<AudioFileError> audioError;

    // unavailable: "<engine> is not available on this computer. Choose Standard (VBx) in
    // Settings."; audio: the reader's sentence; stopped: "Finding speakers was stopped."
    std::string message() const;

    bool operator==(const SpeakerDiarizationError&) const = default;
};

}  // namespace nolt
