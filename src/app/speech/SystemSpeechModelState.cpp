/*
 * Gives each kind its sentence. Only three kinds read a further field: downloading its fraction,
 * unsupported its identifier and failed its offline flag.
 */
#include "app/speech/SystemSpeechModelState.h"

#include <algorithm>
#include <cmath>

#include "app/speech/WhisperModelName.h"
#include "core/text/Locales.h"

namespace nolt {

std::string SystemSpeechModelState::message() const {
    switch (kind) {
        case Kind::unknown:
        case Kind::checking: return "Checking the system speech model…";
        case Kind::ready: return "The system speech model is ready. No download needed.";
        case Kind::needsDownload: return "The system speech model for this language needs a one-time download.";
        case Kind::downloading: {
            // NaN and infinity become 0, since converting them to int below would be undefined;
            // the clamp keeps the number within 0 to 100, so 1.2 reads 100%.
            const double shown = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
            // Rounded down, so 0.999 still reads 99% and 100% appears only once the fraction
            // reaches 1.
            return "Downloading the system speech model… " + std::to_string(static_cast<int>(std::floor(shown * 100))) +
                   "%";
        }
        case Kind::unsupported: {
            const std::string name = Locales::displayName(identifier, Locales::current()).value_or(identifier);
            return "The system speech model doesn't support " + name + ". Choose " +
                   std::string(WhisperModelName::v3Multilingual) + " instead.";
        }
        case Kind::unavailable:
            return "The built-in speech analyzer isn't available on Linux, so Nolt transcribes with its on-device "
                   "speech recognizer.";
        case Kind::failed:
            return offline
                       ? "Couldn't download the system speech model. Check your internet connection and try again, or "
                         "choose whisper.cpp in Settings."
                       : "Couldn't download the system speech model. Try again later, or choose whisper.cpp in Settings.";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind has no sentence.
    return {};
}

}  // namespace nolt
