// An AudioFileOpener for the speech engines' tests: every path opens as silence of a fixed
// length at 16 kHz, except a file named "missing.m4a", which fails to open.
#pragma once

#include <algorithm>

#include "core/capture/AudioFileOpener.h"

namespace nolt::test {

class SilentRecordings final : public AudioFileOpener {
public:
    explicit SilentRecordings(double seconds) : frames_(static_cast<std::int64_t>(seconds * 16000)) {}

    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(const std::filesystem::path& path) override {
        if (path.filename() == "missing.m4a")
            return std::unexpected(AudioFileError{AudioFileError::Step::open, "No such file"});
        return std::make_unique<Reader>(frames_);
    }

private:
    class Reader final : public AudioFileReader {
    public:
        explicit Reader(std::int64_t frames) : frames_(frames) {}
        double sampleRate() const override { return 16000; }
        int channelCount() const override { return 1; }
        std::int64_t length() const override { return frames_; }
        std::int64_t framePosition() const override { return position_; }
        std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes, std::int64_t frames) override {
            const std::int64_t count = std::min(frames, frames_ - position_);
            std::fill_n(planes[0], count, 0.0f);
            position_ += count;
            return count;
        }

    private:
        std::int64_t frames_;
        std::int64_t position_ = 0;
    };

    std::int64_t frames_;
};

}  // namespace nolt::test
