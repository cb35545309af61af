// The SpeechRecognizer of Linux: PocketSphinx with Debian's US English model (acoustic model,
// language model and pronouncing dictionary below one folder). The decoder is made on first use
// and kept until release(), since loading the model takes about half a second; each recognition
// still times its words from its own first sample. Freeing the decoder frees its whole
// dictionary, which is why its users release it on their worker rather than leave it to the
// destructor on the main thread.
//
// PocketSphinx's n-gram language model cannot take phrases at run time, so hints are ignored.
// Fillers, silences and sentence marks are left out of the words, and alternative
// pronunciations ("read(2)") are reported by their word.
//
// Threads: any; one recognition runs at a time (the decoder is guarded by a mutex).
#pragma once

#include <filesystem>
#include <memory>

#include "core/base/Mutex.h"
#include "platform/speech/PocketSphinxDecoder.h"
#include "platform/speech/SpeechRecognizer.h"

namespace nolt {

class PocketSphinxRecognizer final : public SpeechRecognizer {
public:
    // The model that Debian's pocketsphinx-en-us installs.
    static std::filesystem::path defaultModelFolder();

    // `modelFolder` holds "en-us/" (acoustic model), "en-us.lm.bin" and "cmudict-en-us.dict".
    explicit PocketSphinxRecognizer(std::filesystem::path modelFolder = defaultModelFolder());
    ~PocketSphinxRecognizer() override;
    PocketSphinxRecognizer(const PocketSphinxRecognizer&) = delete;
    PocketSphinxRecognizer& operator=(const PocketSphinxRecognizer&) = delete;

    bool supportsLocale(std::string_view localeIdentifier) const override;
    std::vector<std::string> locales() const override { return {"en_US"}; }
    [[nodiscard]] std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> recognize(
        std::span<const float> samples, std::span<const std::string> hints) override;
    void release() override;

private:
    [[nodiscard]] std::expected<PocketSphinxDecoder*, SpeechRecognizerError> decoder() REQUIRES(mutex_);

    std::filesystem::path modelFolder_;
    Mutex mutex_;
    std::unique_ptr<PocketSphinxDecoder> decoder_ GUARDED_BY(mutex_);
};

}  // namespace nolt
