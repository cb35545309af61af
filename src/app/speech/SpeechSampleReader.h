// Reads a saved recording as the speech recognizer hears it: mono (channels averaged) at
// SpeechRecognizer::kSampleRate, delivered in consecutive pieces of a fixed length so that an
// hour of audio is never held in memory at once. Resampling is a windowed-sinc filter whose
// state carries across pieces, so the seams between pieces are exact;
// its taps are computed once per reader for each filter phase.
//
// One thread at a time; the opener must outlive the reader.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/capture/AudioFileError.h"
#include "core/capture/AudioFileOpener.h"

namespace nolt {

class SpeechSampleReader {
public:
    // Opens `path`; the error is the decoder's.
    [[nodiscard]] static std::expected<SpeechSampleReader, AudioFileError> open(AudioFileOpener& opener,
                                                                                const std::filesystem::path& path);
    // The same, held where the tasks that read it piece by piece on a pool can share it.
    [[nodiscard]] static std::expected<std::shared_ptr<SpeechSampleReader>, AudioFileError> openShared(
        AudioFileOpener& opener, const std::filesystem::path& path);

    // The recording's length in seconds as the file declares it: frames over sample rate; 0 or
    // not finite when it declares no usable duration.
    double durationSeconds() const { return duration_; }

    // The next `frames` output samples (fewer at the end, none once the end was delivered); the
    // error is the decoder's, when decoding stopped part-way.
    [[nodiscard]] std::expected<std::vector<float>, AudioFileError> next(std::int64_t frames);

private:
    explicit SpeechSampleReader(std::unique_ptr<AudioFileReader> reader);
    // Decodes one more block into input_; false at the end of the file.
    [[nodiscard]] std::expected<bool, AudioFileError> decodeMore();
    double inputAt(std::int64_t index) const;
    // The filtered input around input sample `centre`, at the filter phase `phase`.
    float filtered(std::int64_t centre, std::int64_t phase) const;

    std::unique_ptr<AudioFileReader> reader_;
    double duration_ = 0;
    // Output sample n lies at input position n * down_ / up_ (the rates' ratio in lowest terms).
    std::int64_t down_ = 1;
    std::int64_t up_ = 1;
    int halfWidth_ = 0;  // input samples on either side of an output sample's centre; 0 copies
    std::int64_t phases_ = 1;
    std::vector<float> weights_;  // 2 * halfWidth_ filter taps per phase
    std::vector<float> input_;    // mono input from input index inputBase_ on
    std::int64_t inputBase_ = 0;
    std::int64_t nextOutput_ = 0;
    bool inputEnded_ = false;
    std::vector<std::vector<float>> planes_;
};

}  // namespace nolt
