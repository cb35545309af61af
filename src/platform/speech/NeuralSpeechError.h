// Why the on-device neural speech engine could not load a model or recognise audio. The
// description is one plain sentence fragment without a trailing full stop, so that callers
// can place it inside their own sentences; it names a file by its name only, never a folder
// that could hold the person's name. A plain value.
#pragma once

#include <string>

namespace nolt {

struct NeuralSpeechError {
    enum class Kind {
        modelMissing,       // no model file at the path
        modelUnreadable,    // the file is not a model the engine can load
        recognitionFailed,  // the engine failed while recognising
        stopped,            // the caller's stop was requested while the engine worked
    };

    Kind kind = Kind::recognitionFailed;
    std::string description;

    bool operator==(const NeuralSpeechError&) const = default;
};

}  // namespace nolt
