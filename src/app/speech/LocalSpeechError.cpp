/*
 * Builds the sentence for an error's kind, adding the locale identifier or taking over the
 * decoder's own message where the kind carries one.
 */
#include "app/speech/LocalSpeechError.h"

namespace nolt {

std::string LocalSpeechError::message() const {
    switch (kind) {
        case Kind::unsupportedLocale:
            return "On-device speech recognition is unavailable for " + identifier +
                   " on this computer. Choose another locale or an API transcription provider.";
        case Kind::unavailable:
            return "On-device speech recognition is temporarily unavailable. Try again or choose an API "
                   "transcription provider.";
        case Kind::invalidAudio: return "The audio file has no readable duration. Try an M4A, MP3, or WAV recording.";
        // A value built with of(Kind::audioFile) carries no decoder error and gets the general
        // sentence.
        case Kind::audioFile: return audioFileError ? audioFileError->message() : "Nolt could not open a recording.";
        case Kind::cancelled: return "Transcription was stopped.";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace nolt
