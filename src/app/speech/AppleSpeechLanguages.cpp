/*
 * Publishes the recognizer's locales as supported and clears installed, once unless forced.
 */
#include "app/speech/AppleSpeechLanguages.h"

namespace nolt {

void AppleSpeechLanguages::refresh(bool force) {
    if (loaded_ && !force) return;
    loaded_ = true;
    supported.set(recognizerLocales_);
    installed.set(std::nullopt);
}

}  // namespace nolt
