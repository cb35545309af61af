/*
 * Words the reason for a pause as a sentence for display, chosen by kind; `text` is a language
 * identifier for unsupportedLanguage and the failure's detail for recognizerFailed.
 */
#include "app/live/LivePauseReason.h"

#include "core/text/Locales.h"

namespace nolt {

std::string LivePauseReason::languageName(const std::string& identifier) {
    // An identifier without a display name is shown as it stands.
    return Locales::displayName(identifier, Locales::current()).value_or(identifier);
}

std::string LivePauseReason::message() const {
    switch (kind) {
        case Kind::unsupportedLanguage:
            return "The speech engine on this computer doesn't support " + languageName(text) + ".";
        case Kind::recognizerFailed: return "The speech recognizer failed: " + text;
        case Kind::modelMissing: return "The speech model on this computer isn't installed.";
        case Kind::fellBehind: return "The live transcript fell behind.";
        case Kind::stalled: return "The speech recognizer stopped responding.";
        case Kind::noResults: return "Sound is arriving, but the speech recognizer isn't producing words.";
        case Kind::recognizerStopped: return "The speech recognizer stopped.";
    }
    // Only a kind outside the enumerators gets here and yields an empty message.
    return {};
}

}  // namespace nolt
