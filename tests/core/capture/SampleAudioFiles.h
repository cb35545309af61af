// An AudioFileOpener for tests whose "files" are sample planes held in memory, with the
// failures a real decoder can show: a file that does not open, and a read that fails once a
// given number of frames has been delivered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/capture/AudioFileOpener.h"

namespace nolt::test {

struct SampleFile {
    double sampleRate = 48000;
    // One plane per channel, all of one length.
    std::vector<std::vector<float>> planes;
    // Reads fail once this many frames have been delivered.
    std::optional<std::int64_t> failAfter;
    // A length to report instead of the planes' length.
    std::optional<std::int64_t> statedLength;

    static SampleFile mono(std::vector<float> samples, double rate = 48000) {
        return SampleFile{.sampleRate = rate, .planes = {std::move(samples)}};
    }
};

class SampleAudioFiles final : public AudioFileOpener {
public:
    void add(const std::filesystem::path& path, SampleFile file) { files_[path] = std::move(file); }
    void remove(const std::filesystem::path& path) { files_.erase(path); }
    int opened() const { return opened_; }

    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(const std::filesystem::path& path) override {
        auto found = files_.find(path);
        if (found == files_.end()) {
            return std::unexpected(AudioFileError{.step = AudioFileError::Step::open, .detail = "No such file"});
        }
        ++opened_;
        return std::make_unique<Reader>(found->second);
    }

private:
    class Reader final : public AudioFileReader {
    public:
        explicit Reader(const SampleFile& file) : file_(file) {}
        double sampleRate() const override { return file_.sampleRate; }
        int channelCount() const override { return static_cast<int>(file_.planes.size()); }
        std::int64_t length() const override {
            if (file_.statedLength) return *file_.statedLength;
            return file_.planes.empty() ? 0 : static_cast<std::int64_t>(file_.planes[0].size());
        }
        std::int64_t framePosition() const override { return position_; }
        std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes, std::int64_t frames) override {
            if (file_.failAfter && position_ >= *file_.failAfter) {
                return std::unexpected(AudioFileError{.step = AudioFileError::Step::read, .detail = "Damaged block"});
            }
            const std::int64_t available =
                file_.planes.empty() ? 0 : static_cast<std::int64_t>(file_.planes[0].size()) - position_;
            std::int64_t count = std::max<std::int64_t>(0, std::min(frames, available));
            if (file_.failAfter) count = std::min(count, *file_.failAfter - position_);
            for (std::size_t channel = 0; channel < file_.planes.size(); ++channel) {
                std::copy_n(file_.planes[channel].begin() + position_, count, planes[channel]);
            }
            position_ += count;
            return count;
        }

    private:
        const SampleFile& file_;
        std::int64_t position_ = 0;
    };

    std::map<std::filesystem::path, SampleFile> files_;
    int opened_ = 0;
};

}  // namespace nolt::test
