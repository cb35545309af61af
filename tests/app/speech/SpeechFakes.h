// Stand-ins for the speech recognizer and the audio decoder, for the transcriber's rules: a
// recording of silence or a tone of any length and rate, and a recognizer that reports what it was
// given and answers from a script.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/capture/AudioFileOpener.h"
#include "platform/speech/SpeechRecognizer.h"

namespace nolt::test {

// Opens every path as `frames` stereo frames at `rate` of silence, or of a sine of `frequency`
// Hz at half of full scale; "missing" paths fail to open.
class SyntheticAudioOpener final : public AudioFileOpener {
public:
    SyntheticAudioOpener(std::int64_t frames, double rate, double frequency = 0)
        : frames_(frames), rate_(rate), frequency_(frequency) {}

    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(const std::filesystem::path& path) override;

private:
    std::int64_t frames_;
    double rate_;
    double frequency_;
};

class ScriptedRecognizer final : public SpeechRecognizer {
public:
    // The words for the piece of this number (from 0), or an error.
    using Script = std::function<std::expected<std::vector<RecognizedWord>, SpeechRecognizerError>(int piece)>;

    explicit ScriptedRecognizer(Script script) : script_(std::move(script)) {}

    bool supportsLocale(std::string_view localeIdentifier) const override;
    std::vector<std::string> locales() const override { return {"en_US"}; }
    std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> recognize(
        std::span<const float> samples, std::span<const std::string> hints) override;
    void release() override;

    // The sample count, hints and thread of each call, in order.
    std::vector<std::size_t> pieceSamples;
    std::vector<std::vector<std::string>> pieceHints;
    std::vector<std::thread::id> recognizedOn;
    // The thread of each release, in order.
    std::vector<std::thread::id> releasedOn;

private:
    Script script_;
};

}  // namespace nolt::test
