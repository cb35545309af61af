/*
 * Publishes the recognizer's locales once, or again when forced, leaving the installed set
 * unknown.
 */
#include "app/speech/SystemSpeechLanguages.h"

namespace nolt {

void SystemSpeechLanguages::refresh(bool force) {
    if (loaded_ && !force) return;
    loaded_ = true;
    supported.set(recognizerLocales_);
    installed.set(std::nullopt);
}

}  // namespace nolt
