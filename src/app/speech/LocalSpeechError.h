// The error of the on-device speech recognizer's file transcription (LocalSpeechTranscriber),
// one sentence for the person per case (message()). A plain value.
#pragma once

#include <optional>
#include <string>

#include "core/capture/AudioFileError.h"

namespace nolt {

struct LocalSpeechError {
    enum class Kind {
        unsupportedLocale,  // the recognizer has no model for `identifier`
        unavailable,        // the recognizer's model is not installed or would not load
        invalidAudio,       // the file has no usable duration
        audioFile,          // the decoder could not open or read the file: see `audioFileError`
        cancelled,          // the awaiting task was stopped
    };

    Kind kind = Kind::unavailable;
    // The locale identifier, for unsupportedLocale.
    std::string identifier;
    std::optional<AudioFileError> audioFileError;

    static LocalSpeechError of(Kind kind) { return LocalSpeechError{kind}; }
    static LocalSpeechError unsupportedLocale(std::string identifier) {
        return LocalSpeechError{Kind::unsupportedLocale, std::move(identifier)};
    }
    static LocalSpeechError audioFile(AudioFileError error) {
        return LocalSpeechError{Kind::audioFile, {}, std::move(error)};
    }

    std::string message() const;

    bool operator==(const LocalSpeechError&) const = default;
};

}  // namespace nolt
