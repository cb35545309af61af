// The speech recognizer of this machine: turns mono samples at 16 kHz into timed words, on the
// machine itself. The Linux layer is PocketSphinxRecognizer.
//
// Threads: recognize() blocks for about the audio's length times the recognizer's real-time
// factor, and release() for as long as freeing its model takes, so callers run both off the
// main thread; calls from several threads are served one after another.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech/RecognizedWord.h"
#include "platform/speech/SpeechRecognizerError.h"

namespace nolt {

class SpeechRecognizer {
public:
    static constexpr int kSampleRate = 16000;

    virtual ~SpeechRecognizer() = default;

    // Whether the recognizer has a model for the language of `localeIdentifier` ("en_US").
    virtual bool supportsLocale(std::string_view localeIdentifier) const = 0;
    // The locales it has models for ("en_US"), for a requested language to be matched to one.
    virtual std::vector<std::string> locales() const = 0;

    // The words of `samples` (mono, kSampleRate, full scale ±1) in order. `hints` are terms the
    // person wants spelled right; a recognizer that cannot be biased at run time ignores them.
    [[nodiscard]] virtual std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> recognize(
        std::span<const float> samples, std::span<const std::string> hints) = 0;

    // Frees what the recognizer keeps loaded between recognitions; the next one loads it again.
    // Called on the thread that recognizes, once its owner is done with the recognizer, so that
    // the free (it can take a while) is not left to the destructor on the main thread.
    virtual void release() {}
};

}  // namespace nolt
