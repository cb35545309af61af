/*
 * Generates audio and recognition results in memory, so speech code can run without real files or
 * a model. The opener hands its length, rate and frequency to a new reader for each path, and that
 * reader computes samples as they are asked for. The recognizer logs each call first and then lets
 * its script answer, so a test can check afterwards how the recording was cut up and on which
 * threads the work ran.
 */
#include "SpeechFakes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text/Locales.h"

namespace nolt::test {

namespace {

class SyntheticReader final : public AudioFileReader {
public:
    SyntheticReader(std::int64_t frames, double rate, double frequency)
        : frames_(frames), rate_(rate), frequency_(frequency) {}

    double sampleRate() const override { return rate_; }
    int channelCount() const override { return 2; }
    std::int64_t length() const override { return frames_; }
    std::int64_t framePosition() const override { return position_; }

    std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes, std::int64_t frames) override {
        // A read near the end is cut to what remains: 100 frames asked with 30 left gives 30, and
        // after that 0.
        const std::int64_t count = std::min(frames, frames_ - position_);
        for (std::int64_t i = 0; i < count; ++i) {
            // Time counts from the start of the recording, not of this read, so the wave runs on
            // without a jump between reads. A frequency of 0 makes every sample 0.
            const double time = static_cast<double>(position_ + i) / rate_;
            const auto sample = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency_ * time));
            for (float* plane : planes) plane[i] = sample;
        }
        position_ += count;
        return count;
    }

private:
    std::int64_t frames_;
    double rate_;
    double frequency_;
    std::int64_t position_ = 0;
};

}  // namespace

std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> SyntheticAudioOpener::open(
    const std::filesystem::path& path) {
    if (path.filename() == "missing")
        return std::unexpected(AudioFileError{AudioFileError::Step::open, "No such file"});
    return std::make_unique<SyntheticReader>(frames_, rate_, frequency_);
}

bool ScriptedRecognizer::supportsLocale(std::string_view localeIdentifier) const {
    return Locales::languageCode(localeIdentifier) == "en";
}

std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> ScriptedRecognizer::recognize(
    std::span<const float> samples, std::span<const std::string> hints) {
    pieceSamples.push_back(samples.size());
    pieceHints.emplace_back(hints.begin(), hints.end());
    recognizedOn.push_back(std::this_thread::get_id());
    // The call was logged above, so the size less one is this piece's number: 0 for the first
    // call. Pieces that the script fails are counted too.
    return script_(static_cast<int>(pieceSamples.size()) - 1);
}

void ScriptedRecognizer::release() { releasedOn.push_back(std::this_thread::get_id()); }

}  // namespace nolt::test
